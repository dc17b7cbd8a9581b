#include "predefined_action.h"

#include <webkit2/webkit2.h>

#include "../../app/app_core.h"
#include "../../app/window_core.h"

namespace fw::commands::menu {
namespace {

WebKitWebView* webview_of(detail::AppCore& app, GtkWindow* window) {
  for (const auto& core : app.all_windows())
    if (core->window == window) return core->webview;
  return nullptr;
}

void edit(WebKitWebView* view, const char* command) {
  if (view != nullptr) webkit_web_view_execute_editing_command(view, command);
}

bool has_state(GtkWindow* window, GdkWindowState flag) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk != nullptr && (gdk_window_get_state(gdk) & flag) != 0;
}

void show_about(detail::AppCore& app, GtkWindow* window) {
  const AppConfig& config = app.context.config;
  gtk_show_about_dialog(window, "program-name", config.product_name.c_str(), "version",
                        config.version.c_str(), "comments", app.context.package.description.c_str(),
                        nullptr);
}

}  // namespace

GtkWindow* host_window(GtkWidget* item) {
  GtkWidget* widget = item;
  while (widget != nullptr) {
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (parent != nullptr && GTK_IS_MENU(parent)) {
      widget = gtk_menu_get_attach_widget(GTK_MENU(parent));
      continue;
    }
    if (parent == nullptr) return GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
    widget = parent;
  }
  return nullptr;
}

void run_predefined(Predefined action, GtkWidget* item, const std::weak_ptr<detail::AppCore>& app) {
  auto core = app.lock();
  GtkWindow* window = host_window(item);
  if (!core || window == nullptr) return;
  WebKitWebView* view = webview_of(*core, window);
  switch (action) {
    case Predefined::separator:
      return;
    case Predefined::copy:
      return edit(view, WEBKIT_EDITING_COMMAND_COPY);
    case Predefined::cut:
      return edit(view, WEBKIT_EDITING_COMMAND_CUT);
    case Predefined::paste:
      return edit(view, WEBKIT_EDITING_COMMAND_PASTE);
    case Predefined::select_all:
      return edit(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
    case Predefined::undo:
      return edit(view, WEBKIT_EDITING_COMMAND_UNDO);
    case Predefined::redo:
      return edit(view, WEBKIT_EDITING_COMMAND_REDO);
    case Predefined::minimize:
      return gtk_window_iconify(window);
    case Predefined::maximize:
      return gtk_window_is_maximized(window) ? gtk_window_unmaximize(window)
                                             : gtk_window_maximize(window);
    case Predefined::fullscreen:
      return has_state(window, GDK_WINDOW_STATE_FULLSCREEN) ? gtk_window_unfullscreen(window)
                                                            : gtk_window_fullscreen(window);
    case Predefined::hide:
      return gtk_widget_hide(GTK_WIDGET(window));
    case Predefined::close_window:
      return gtk_window_close(window);
    case Predefined::quit:
      return static_cast<void>(App(core).exit(0));
    case Predefined::about:
      return show_about(*core, window);
  }
}

}  // namespace fw::commands::menu
