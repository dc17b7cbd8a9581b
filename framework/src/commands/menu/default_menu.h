// The default menu of an app: its name with about, hide and quit; edit; window.
#pragma once

#include <string_view>

#include "menu_options.h"

namespace fw::commands::menu {

[[nodiscard]] ItemOptions default_menu_options(std::string_view app_name);

}  // namespace fw::commands::menu
