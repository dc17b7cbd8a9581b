#include "signout_watch.h"

namespace orvik::shell {

void install_signout_watch(const fw::Window& main_window, const std::string& start_address) {
  // The sign-in commands install the focus hook and the watcher thread here.
  (void)main_window;
  (void)start_address;
}

}  // namespace orvik::shell
