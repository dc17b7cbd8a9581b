/*
 * Starts the shared sign-out watch for the main window and ends the process if its thread can't be
 * started.
 */
#include "signout_watch.h"

#include "fatal.h"
#include "signin/shared_signout_watch.h"

namespace orvik::shell {

void install_signout_watch(const fw::Window& main_window, const std::string& start_address) {
  if (auto started = start_shared_signout_watch(main_window, start_address); !started) {
    fatal("failed to spawn thread: " + started.error());
  }
}

}  // namespace orvik::shell
