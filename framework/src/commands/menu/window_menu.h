// Menus as menu bars: one window's, and the app's on every window, present and later.
// GTK thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "menu_node.h"

namespace fw::detail {
struct AppCore;
}  // namespace fw::detail

namespace fw::commands::menu {

// Shows `menu` as the menu bar of `window`, above its web view, in place of any earlier one;
// the web view keeps the rest of the window. Answers the menu shown there before, while it is
// still open.
std::shared_ptr<MenuNode> set_window_menu(GtkWindow* window, WebKitWebView* view,
                                          const std::shared_ptr<MenuNode>& menu);

// The app's menu: the menu bar of every window of `app` now, and of each window shown later
// that has no menu bar of its own. Answers the app's menu before, while it is still open.
std::shared_ptr<MenuNode> set_app_menu(const std::shared_ptr<detail::AppCore>& app,
                                       const std::shared_ptr<MenuNode>& menu);

}  // namespace fw::commands::menu
