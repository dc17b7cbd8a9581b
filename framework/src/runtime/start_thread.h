// Starting a pool thread: a failure here leaves the runtime unable to keep its promises, so it
// is fatal.
#pragma once

#include <functional>
#include <thread>

namespace fw::rt::detail {

// Starts a detached thread running `body`; writes a message on stderr and aborts on failure.
void start_detached_thread(std::move_only_function<void()> body) noexcept;

}  // namespace fw::rt::detail
