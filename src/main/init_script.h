// The script every shell window runs in its top frame before the page's own scripts: the boot
// globals, then the desktop bridge and the scope guard.
#pragma once

#include <string>
#include <string_view>

namespace orvik::shell {

// The desktop bridge followed by the scope guard, the same for every window (the ecosystem
// domain of the trusted-origin rule already filled in).
[[nodiscard]] const std::string& builtin_init_script();

// The main window's script: __OV_PANEL_URL (the chosen start address) and __OV_BOOT_LANG,
// then the built-in text.
[[nodiscard]] std::string main_window_init_script(std::string_view start_address,
                                                  std::string_view boot_language);

// A secondary window's script: __OV_PANEL_URL set to the serialized PANEL_START_ADDRESS (no
// boot language), then the built-in text.
[[nodiscard]] std::string secondary_window_init_script();

}  // namespace orvik::shell
