// Builds the application context on a thread of its own with a large stack.
#pragma once

#include "framework/app/assets.h"
#include "framework/app/context.h"

namespace orvik::shell {

inline constexpr std::size_t context_thread_stack_bytes = 8 * 1024 * 1024;

// Runs build_app_context with `assets` on a new thread with an 8 MiB stack and waits for it.
// A thread that cannot be started is fatal.
[[nodiscard]] fw::Context build_context_on_own_thread(fw::Assets assets);

}  // namespace orvik::shell
