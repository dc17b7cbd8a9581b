// A menu shown as a context menu over a web view. GTK thread only.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <optional>

#include "menu_node.h"

namespace fw::commands::menu {

// Where the menu opens, in logical pixels from the web view's top left corner.
struct PopupPoint {
  double x = 0;
  double y = 0;
};

// Opens `menu` over `view`, at `at` or, without it, at the pointer. The popup goes away when
// it closes, when the menu is closed, or with the web view.
void popup_menu(const std::shared_ptr<MenuNode>& menu, WebKitWebView* view,
                std::optional<PopupPoint> at);

}  // namespace fw::commands::menu
