/*
 * Builds the command set that lets a page list web views, read where one sits in its window and
 * toggle its inspector. Apart from the listing, a command first resolves its target window, then
 * does its toolkit work in a callback handed to `with_webview`. A failure of either step comes
 * back as an error, which `inline_command` turns into a rejection.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>

#include "framework/commands/core_sets.h"
#include "set_support.h"

namespace fw::commands {
namespace {

using support::inline_command;
using support::Result;

// Each window holds one web view under the window's own label.
Result get_all_webviews(const InvokeRequest& request) {
  Json list = Json::array();
  for (const Window& window : request.app.windows()) {
    if (!window.is_alive()) continue;
    // Both keys carry the same label: a window "main" is listed with "main" twice.
    list.push_back(Json{{"label", window.label()}, {"windowLabel", window.label()}});
  }
  return list;
}

struct Placement {
  PhysicalPosition position;
  PhysicalSize size;
};

// Where the web view sits inside its window, in physical pixels.
std::expected<Placement, std::string> placement(const InvokeRequest& request) {
  auto window = support::target_window(request);
  if (!window) return std::unexpected(window.error());
  Placement found;
  // The callback fills `found` by reference, so this relies on `with_webview` having run it before
  // it returns.
  auto done = window->with_webview([&found](WebKitWebView* view) {
    GtkWidget* widget = GTK_WIDGET(view);
    GtkAllocation allocation{};
    gtk_widget_get_allocation(widget, &allocation);
    const int scale = gtk_widget_get_scale_factor(widget);
    int x = 0;
    int y = 0;
    // The allocation supplies only the size; the origin is translated to the top-level widget. If
    // that fails, the position is 0, 0. At scale 2, an origin of (0, 40) is reported as (0, 80).
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y)) {
      x = 0;
      y = 0;
    }
    found.position = {x * scale, y * scale};
    // Clamp before the cast: a negative int would wrap to a huge unsigned size.
    found.size = {static_cast<std::uint32_t>(std::max(allocation.width, 0) * scale),
                  static_cast<std::uint32_t>(std::max(allocation.height, 0) * scale)};
  });
  if (!done) return std::unexpected(done.error());
  return found;
}

Result webview_position(const InvokeRequest& request) {
  auto found = placement(request);
  if (!found) return std::unexpected(found.error());
  return support::to_json(found->position);
}

Result webview_size(const InvokeRequest& request) {
  auto found = placement(request);
  if (!found) return std::unexpected(found.error());
  return support::to_json(found->size);
}

// Opens the inspector, or closes it when open. Only web views whose settings enable the
// developer extras have one, so for the others this does nothing.
Result toggle_devtools(const InvokeRequest& request) {
  auto window = support::target_window(request);
  if (!window) return std::unexpected(window.error());
  auto done = window->with_webview([](WebKitWebView* view) {
    if (!webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(view))) return;
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
    // The inspector has a web view of its own only while it is open, so null means closed.
    if (webkit_web_inspector_get_web_view(inspector) != nullptr) {
      webkit_web_inspector_close(inspector);
    } else {
      webkit_web_inspector_show(inspector);
    }
  });
  if (!done) return std::unexpected(done.error());
  return Json(nullptr);
}

}  // namespace

CommandSet webview_set() {
  CommandSet set{.name = "webview", .commands = {}};
  set.commands.emplace("get_all_webviews", inline_command<get_all_webviews>);
  set.commands.emplace("webview_position", inline_command<webview_position>);
  set.commands.emplace("webview_size", inline_command<webview_size>);
  set.commands.emplace("internal_toggle_devtools", inline_command<toggle_devtools>);
  return set;
}

}  // namespace fw::commands
