/*
 * Runs one sign-out check from two triggers, a sleeping loop on its own thread and a focus event
 * on the window. Both compare against the same process-wide last-seen marker, so a sign-out
 * handled by one is normally old news to the other. The hook is registered before the thread
 * starts, but neither depends on the other.
 */
#include "shared_signout_watch.h"

#include <pthread.h>

#include <system_error>
#include <thread>
#include <utility>

#include "signout_check.h"

namespace orvik::shell {

void watch_shared_signout(fw::Window main_window, std::string start_address) {
  // Linux accepts at most 15 characters here; these 13 fit, and a longer name would fail
  // unnoticed.
  pthread_setname_np(pthread_self(), kSignoutWatchThreadName);
  for (;;) {
    std::this_thread::sleep_for(kSignoutWatchPeriod);
    // An exception that left the thread's body would terminate the whole process, not just the
    // watch.
    try {
      if (!check_signed_out_elsewhere(main_window, start_address)) return;
    } catch (...) {
      // Out of memory in one check; the next one tries again.
    }
  }
}

void recheck_signout_on_focus(const fw::Window& main_window, const std::string& start_address,
                              const fw::WindowEvent& event) {
  if (event.kind != fw::WindowEventKind::focused) return;
  [[maybe_unused]] const bool keep_watching = check_signed_out_elsewhere(main_window, start_address);
}

std::expected<void, std::string> install_signout_focus_hook(const fw::Window& main_window,
                                                            const std::string& start_address) {
  return main_window.on_window_event(
      [window = main_window, start = start_address](const fw::Window&, const fw::WindowEvent& event) {
        recheck_signout_on_focus(window, start, event);
      });
}

std::expected<void, std::string> start_shared_signout_watch(const fw::Window& main_window,
                                                            const std::string& start_address) {
  [[maybe_unused]] const auto registered = install_signout_focus_hook(main_window, start_address);
  try {
    std::thread(watch_shared_signout, main_window, start_address).detach();
  } catch (const std::system_error& error) {
    return std::unexpected(std::string(error.what()));
  }
  return {};
}

}  // namespace orvik::shell
