// Whether a command comes from the shell's own panel page in its main window.
#pragma once

#include "framework/app/window.h"

namespace orvik::shell {

// True when `window` is labelled "main" and shows an https page on the panel's host (any port).
// From a thread other than the GTK thread the address is fetched there and awaited.
[[nodiscard]] bool is_own_main_page(const fw::Window& window);

}  // namespace orvik::shell
