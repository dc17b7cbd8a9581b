// The commands that only the shell's own panel page may use, and the second shell process on
// another page of the panel's host.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "framework/app/invoke.h"
#include "framework/app/window.h"
#include "own_main_page.h"

namespace orvik::shell {

// Shows the calling window. Error: "gate: not the application's own page", or the show failure.
[[nodiscard]] std::expected<void, std::string> orvik_gate_open(const fw::Window& window);

// Only answers. Error: "ready: not the application's own page".
[[nodiscard]] std::expected<void, std::string> orvik_app_ready(const fw::Window& window);

// Starts this executable again on `url` (normalized), without waiting for it. Errors:
// "orvik_open_app_window: no panel address", "bad address", "foreign host refused", or the
// failure to find or start the executable.
[[nodiscard]] std::expected<void, std::string> orvik_open_app_window(std::string_view url);

// Rows: the calling window (gate open and gate show share the body); the calling window; `url`.
void run_orvik_gate_open(fw::InvokeRequest&& request);
void run_orvik_app_ready(fw::InvokeRequest&& request);
void run_orvik_open_app_window(fw::InvokeRequest&& request);

}  // namespace orvik::shell
