// Where the setup hook hands the main window to the signed-out-elsewhere watch.
#pragma once

#include <string>

#include "framework/app/window.h"

namespace orvik::shell {

// Called by the setup hook, only when the shared sign-in is on, right after the main window
// exists: installs the focus hook on `main_window` and starts the watcher thread, each with its
// own handle to the window and its own copy of the chosen start address.
void install_signout_watch(const fw::Window& main_window, const std::string& start_address);

}  // namespace orvik::shell
