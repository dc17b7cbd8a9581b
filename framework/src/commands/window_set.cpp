/*
 * Builds the command set that answers questions about windows and monitors, plus one command that
 * toggles maximizing. Most entries are instances of two templates: `window_getter` calls a
 * `Window` member, and `native_flag` reads a GTK property that is passed in as a function. Both
 * resolve the target window first and pass on the first error they meet. Values from
 * `window_getter` go through the `as_json` overloads, and `inline_command` wraps each handler to
 * deliver the answer.
 */
#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "framework/app/args.h"
#include "framework/commands/core_sets.h"
#include "set_support.h"

namespace fw::commands {
namespace {

using support::inline_command;
using support::Result;
using support::to_json;

// Fallback for values that Json can be built from directly. The non-template overloads below win
// for the types they name, because on an equal match a non-template is preferred.
template <class T>
Json as_json(const T& value) {
  return Json(value);
}
Json as_json(const PhysicalSize& value) { return to_json(value); }
Json as_json(const PhysicalPosition& value) { return to_json(value); }
// No monitor is a normal answer, sent as null rather than as an error.
Json as_json(const std::optional<MonitorInfo>& value) {
  return value ? to_json(*value) : Json(nullptr);
}
// Keeps the order of the vector; an empty one gives an empty array, not null.
Json as_json(const std::vector<MonitorInfo>& monitors) {
  Json list = Json::array();
  for (const MonitorInfo& monitor : monitors) list.push_back(to_json(monitor));
  return list;
}

// A getter of the target window (the one named by `label`, else the calling one).
template <auto Getter>
Result window_getter(const InvokeRequest& request) {
  auto window = support::target_window(request);
  if (!window) return std::unexpected(window.error());
  // `Getter` is a pointer to member known at compile time, so each instance is a plain function
  // with the signature `inline_command` expects.
  auto value = ((*window).*Getter)();
  if (!value) return std::unexpected(value.error());
  return as_json(*value);
}

// Reads a GTK property of the target window on the GTK thread.
template <bool (*Read)(GtkWindow*)>
Result native_flag(const InvokeRequest& request) {
  auto window = support::target_window(request);
  if (!window) return std::unexpected(window.error());
  bool flag = false;
  // `flag` is written by reference, so the callback has to have run before `with_native` returns.
  // The error check comes before the flag is used, or a failed call would be answered as false.
  auto done = window->with_native([&flag](GtkWindow* native, WebKitWebView*) { flag = Read(native); });
  if (!done) return std::unexpected(done.error());
  return Json(flag);
}

bool closable(GtkWindow* window) { return gtk_window_get_deletable(window) != FALSE; }
bool enabled(GtkWindow* window) { return gtk_widget_get_sensitive(GTK_WIDGET(window)) != FALSE; }
// Window managers offer to minimize normal top-level windows; dialogs and the like they may not.
bool minimizable(GtkWindow* window) {
  return gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_NORMAL;
}

// Lists bare labels, unlike the web view listing, which sends objects. Windows that are no longer
// alive are left out.
Result get_all_windows(const InvokeRequest& request) {
  Json labels = Json::array();
  for (const Window& window : request.app.windows()) {
    if (window.is_alive()) labels.push_back(window.label());
  }
  return labels;
}

// GTK lets the user maximize exactly the windows that may be resized.
Result is_maximizable(const InvokeRequest& request) {
  return window_getter<&Window::is_resizable>(request);
}

// The left and top edges belong to the monitor, the right and bottom ones do not, so neighbours
// never both claim a point. With monitors 1920 wide at x = 0 and x = 1920, the point x = 1920 is
// only in the second. Adding in double keeps negative origins right: left -1920 with width 1920
// ends at 0.
bool contains(const MonitorInfo& monitor, double x, double y) {
  const double left = monitor.position.x;
  const double top = monitor.position.y;
  return x >= left && y >= top && x < left + monitor.size.width && y < top + monitor.size.height;
}

Result monitor_from_point(const InvokeRequest& request) {
  auto x = args::required_value(request, "x");
  if (!x) return std::unexpected(x.error());
  auto y = args::required_value(request, "y");
  if (!y) return std::unexpected(y.error());
  // Runs once both arguments are known to be present, so a missing "y" is reported before a
  // wrongly typed "x". The check has to come before `get<double>` below.
  for (const auto& [key, value] : {std::pair{"x", *x}, std::pair{"y", *y}}) {
    if (!value->is_number()) {
      return std::unexpected(args::invalid_args(
          request, key, "invalid type: " + std::string(json_kind(*value)) + ", expected a number"));
    }
  }
  auto window = support::target_window(request);
  if (!window) return std::unexpected(window.error());
  auto monitors = window->available_monitors();
  if (!monitors) return std::unexpected(monitors.error());
  // The first match wins, so when monitors overlap the order of the list decides. A point outside
  // all of them is answered with null.
  for (const MonitorInfo& monitor : *monitors) {
    if (contains(monitor, (*x)->get<double>(), (*y)->get<double>())) return to_json(monitor);
  }
  return Json(nullptr);
}

// These name mobile-platform concepts that a desktop window does not have.
Result absent_on_desktop(const InvokeRequest& request) {
  // The window is still looked up, so a failed lookup is reported instead of being hidden behind
  // null.
  auto window = support::target_window(request);
  if (!window) return std::unexpected(window.error());
  return Json(nullptr);
}

Result toggle_maximize(const InvokeRequest& request) {
  auto window = support::target_window(request);
  if (!window) return std::unexpected(window.error());
  auto resizable = window->is_resizable();
  if (!resizable) return std::unexpected(resizable.error());
  // A window that cannot be resized is left as it is and still answers null, the same answer as a
  // successful toggle.
  if (!*resizable) return Json(nullptr);
  auto maximized = window->is_maximized();
  if (!maximized) return std::unexpected(maximized.error());
  auto done = *maximized ? window->unmaximize() : window->maximize();
  if (!done) return std::unexpected(done.error());
  return Json(nullptr);
}

}  // namespace

CommandSet window_set() {
  CommandSet set{.name = "window", .commands = {}};
  // Taking a function pointer gives the template instances a concrete type to convert to, and it
  // keeps the handlers free of captured state.
  auto add = [&set](const char* name, void (*command)(InvokeRequest&&)) {
    set.commands.emplace(name, command);
  };
  add("get_all_windows", inline_command<get_all_windows>);
  add("scale_factor", inline_command<window_getter<&Window::scale_factor>>);
  add("inner_position", inline_command<window_getter<&Window::inner_position>>);
  add("outer_position", inline_command<window_getter<&Window::outer_position>>);
  add("inner_size", inline_command<window_getter<&Window::inner_size>>);
  add("outer_size", inline_command<window_getter<&Window::outer_size>>);
  add("is_fullscreen", inline_command<window_getter<&Window::is_fullscreen>>);
  add("is_minimized", inline_command<window_getter<&Window::is_minimized>>);
  add("is_maximized", inline_command<window_getter<&Window::is_maximized>>);
  add("is_focused", inline_command<window_getter<&Window::is_focused>>);
  add("is_decorated", inline_command<window_getter<&Window::is_decorated>>);
  add("is_resizable", inline_command<window_getter<&Window::is_resizable>>);
  add("is_maximizable", inline_command<is_maximizable>);
  add("is_minimizable", inline_command<native_flag<minimizable>>);
  add("is_closable", inline_command<native_flag<closable>>);
  add("is_visible", inline_command<window_getter<&Window::is_visible>>);
  add("is_enabled", inline_command<native_flag<enabled>>);
  add("title", inline_command<window_getter<&Window::title>>);
  add("current_monitor", inline_command<window_getter<&Window::current_monitor>>);
  add("primary_monitor", inline_command<window_getter<&Window::primary_monitor>>);
  add("monitor_from_point", inline_command<monitor_from_point>);
  add("available_monitors", inline_command<window_getter<&Window::available_monitors>>);
  add("cursor_position", inline_command<window_getter<&Window::cursor_position>>);
  add("theme", inline_command<window_getter<&Window::theme>>);
  add("is_always_on_top", inline_command<window_getter<&Window::is_always_on_top>>);
  add("activity_name", inline_command<absent_on_desktop>);
  add("scene_identifier", inline_command<absent_on_desktop>);
  add("internal_toggle_maximize", inline_command<toggle_maximize>);
  return set;
}

}  // namespace fw::commands
