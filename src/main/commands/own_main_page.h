// Whether a command comes from the shell's own panel page in its main window.
#pragma once

#include "framework/app/app.h"
#include "framework/app/window.h"

namespace orvik::shell {

// Marks `window` as the app's main window, the one built at start: no other window can be the
// own main page, whatever its label. The first window marked stays the main one.
void remember_main_window(const fw::App& app, const fw::Window& window);

// True when `window` is the main window built at start, labelled "main", and shows an https
// page on the panel's host (any port). From a thread other than the GTK thread the address is
// fetched there and awaited.
[[nodiscard]] bool is_own_main_page(const fw::Window& window);

}  // namespace orvik::shell
