// Where the main window notices a sign-out elsewhere: a watcher thread every 1.5 s, and each
// time the window gains the focus.
#pragma once

#include <chrono>
#include <expected>
#include <string>

#include "framework/app/window.h"

namespace orvik::shell {

inline constexpr std::chrono::nanoseconds kSignoutWatchPeriod =
    std::chrono::seconds(1) + std::chrono::nanoseconds(500'000'000);

// The name the watcher thread carries (seen in /proc/PID/task/*/comm).
inline constexpr const char* kSignoutWatchThreadName = "orvik-signout";

// The watcher thread's body: sleeps a period, checks, and ends as soon as a check says the
// window is gone (or refused the way back to the start address).
void watch_shared_signout(fw::Window main_window, std::string start_address);

// The focus hook's body: a focus gained runs the check once (its result is not needed: the
// hook lives as long as the window); every other event does nothing.
void recheck_signout_on_focus(const fw::Window& main_window, const std::string& start_address,
                              const fw::WindowEvent& event);

// Registers recheck_signout_on_focus for `main_window`, owning its own window handle and copy
// of `start_address`. Takes effect when the event loop next runs.
[[nodiscard]] std::expected<void, std::string> install_signout_focus_hook(
    const fw::Window& main_window, const std::string& start_address);

// Registers the focus hook on `main_window` (an error of that is ignored) and starts the
// detached watcher thread, each with its own window handle and copy of `start_address`. The
// error is the failure to start the thread.
[[nodiscard]] std::expected<void, std::string> start_shared_signout_watch(
    const fw::Window& main_window, const std::string& start_address);

}  // namespace orvik::shell
