// What the predefined items do, on the window that shows the item.
#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "menu_options.h"

namespace fw::detail {
struct AppCore;
}  // namespace fw::detail

namespace fw::commands::menu {

// The window that shows `item`: through the menus it sits in, up to the window of the menu bar
// or of the web view a popup belongs to. Null when the item is shown nowhere.
[[nodiscard]] GtkWindow* host_window(GtkWidget* item);

void run_predefined(Predefined action, GtkWidget* item, const std::weak_ptr<detail::AppCore>& app);

}  // namespace fw::commands::menu
