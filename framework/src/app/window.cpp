// The Window handle's operations: each runs on the GTK thread (see window.h).
#include "framework/app/window.h"

#include <algorithm>
#include <cmath>

#include "app_core.h"
#include "framework/glib/gunique.h"
#include "framework/app/app.h"
#include "window_core.h"

namespace fw {
namespace {

using detail::WindowCore;

// The work of one operation. It may use the window without a null check, since on_gtk calls it
// only after testing that.
template <class T>
using Op = std::function<std::expected<T, std::string>(WindowCore&)>;

// Runs `op` on the GTK thread with a live window; waits for it from other threads.
template <class T>
std::expected<T, std::string> on_gtk(const std::shared_ptr<WindowCore>& core, Op<T> op) {
  // The core refers to its app weakly, so a handle that outlives the app gets an error here.
  auto app = core->app.lock();
  if (!app) return std::unexpected(std::string(detail::kLoopGone));
  // An early answer that spares a closed window the trip to the GTK thread. The check that counts
  // is the one inside the call.
  if (!core->alive) return std::unexpected(detail::closed_error(*core));
  // The closure holds its own reference to the core, which therefore stays valid while the call is
  // queued.
  return app->main->call<T>([core, op = std::move(op)]() -> std::expected<T, std::string> {
    // Checked again because the window may be destroyed between the check above and this turn of
    // the GTK thread.
    if (!core->alive || core->window == nullptr) return std::unexpected(detail::closed_error(*core));
    return op(*core);
  });
}

// Runs `op` on the GTK thread: inline there, posted and not awaited from other threads.
std::expected<void, std::string> post_to_gtk(const std::shared_ptr<WindowCore>& core,
                                             std::function<void(WindowCore&)> op) {
  auto app = core->app.lock();
  if (!app) return std::unexpected(std::string(detail::kLoopGone));
  if (!core->alive) return std::unexpected(detail::closed_error(*core));
  // The window may close before a posted call runs. By then no caller is waiting for an answer, so
  // the operation is dropped silently.
  auto guarded = [core, op = std::move(op)] {
    if (core->alive && core->window != nullptr) op(*core);
  };
  // On the GTK thread the operation has run by the time this returns. From elsewhere, success
  // means only that it was queued.
  if (app->main->is_current()) {
    guarded();
    return {};
  }
  return app->main->post(std::move(guarded));
}

// Gives the lambdas below the return type that Op<void> expects without spelling it out in each.
std::expected<void, std::string> done() { return {}; }

// Null until GTK has realized the window, as with one that was built hidden and not shown yet. The
// callers test for it.
GdkWindow* gdk_window_of(WindowCore& core) {
  return gtk_widget_get_window(GTK_WIDGET(core.window));
}

int scale_of(WindowCore& core) { return gtk_widget_get_scale_factor(GTK_WIDGET(core.window)); }

// Reads the state GDK last heard of from the window system, so a change just asked for may not
// show yet. An unrealized window has none of the states.
bool has_state(WindowCore& core, GdkWindowState flag) {
  GdkWindow* gdk = gdk_window_of(core);
  return gdk != nullptr && (gdk_window_get_state(gdk) & flag) != 0;
}

// GTK measures in logical pixels, the public sizes are physical: 800 at scale 2 gives 1600.
// Negative input counts as 0, since the conversion to unsigned would turn it into a huge number.
std::uint32_t physical(int logical, int scale) {
  return static_cast<std::uint32_t>(std::max(0, logical) * scale);
}

// Converts with the monitor's own scale, not the window's: a geometry of 1920x1080 at scale 2 is
// reported as 3840x2160, and positions are multiplied likewise.
MonitorInfo monitor_info(GdkMonitor* monitor) {
  MonitorInfo info;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  GdkRectangle work;
  gdk_monitor_get_workarea(monitor, &work);
  // GDK may know no model for a monitor; the name then keeps its default.
  if (const char* model = gdk_monitor_get_model(monitor)) info.name = model;
  info.position = {geometry.x * scale, geometry.y * scale};
  info.size = {physical(geometry.width, scale), physical(geometry.height, scale)};
  info.work_area_position = {work.x * scale, work.y * scale};
  info.work_area_size = {physical(work.width, scale), physical(work.height, scale)};
  info.scale_factor = scale;
  return info;
}

// In logical pixels, like the other PixelSize values here. While a resize is still on its way this
// is the old size.
detail::PixelSize current_size(WindowCore& core) {
  detail::PixelSize size;
  gtk_window_get_size(core.window, &size.width, &size.height);
  return size;
}

// The size GTK gives the window for `wanted`: at least the window's own minimum and the
// minimum it was given.
detail::PixelSize taken_size(WindowCore& core, detail::PixelSize wanted) {
  GtkRequisition minimum{};
  gtk_widget_get_preferred_size(GTK_WIDGET(core.window), &minimum, nullptr);
  detail::PixelSize least{minimum.width, minimum.height};
  // The larger minimum wins on each axis. Asking for 200x500 with a given minimum of 300x300, and
  // a smaller one of the widget's own, yields 300x500.
  if (core.min_size) {
    least.width = std::max(least.width, core.min_size->width);
    least.height = std::max(least.height, core.min_size->height);
  }
  return {std::max(wanted.width, least.width), std::max(wanted.height, least.height)};
}

// The size the window has, or will have once GTK sends the resize that it was last given.
detail::PixelSize coming_size(WindowCore& core) {
  return core.pending_size ? core.pending_size->size : current_size(core);
}

// An unrealized window has no place on screen to ask about, so the display's first monitor stands
// in. Null if the display has no monitor.
GdkMonitor* monitor_of(WindowCore& core) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(core.window));
  if (GdkWindow* gdk = gdk_window_of(core)) return gdk_display_get_monitor_at_window(display, gdk);
  return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

}  // namespace

namespace detail {
std::string closed_error(const WindowCore& core) { return "window `" + core.label + "` is closed"; }

// Runs on configure events. A mere move sends one too, with the size unchanged, so the pending
// size is dropped only once the size differs from the one the resize started from. After a resize
// from 800x600 to 1000x700, an event still at 800x600 keeps 1000x700 pending; the first event with
// another size clears it.
void note_configured(WindowCore& core) {
  if (core.pending_size && current_size(core) != core.pending_size->from) core.pending_size.reset();
}
}  // namespace detail

const std::string& Window::label() const noexcept { return core_->label; }
// Only a snapshot when asked from another thread: the window may close right after, which is why
// the operations check for themselves.
bool Window::is_alive() const noexcept { return core_->alive.load(); }
App Window::app() const { return App(core_->app.lock()); }

std::expected<void, std::string> Window::show() const {
  return on_gtk<void>(core_, [](WindowCore& w) {
    gtk_widget_show(GTK_WIDGET(w.window));
    return done();
  });
}

std::expected<void, std::string> Window::hide() const {
  return on_gtk<void>(core_, [](WindowCore& w) {
    gtk_widget_hide(GTK_WIDGET(w.window));
    return done();
  });
}

std::expected<void, std::string> Window::focus() const {
  return on_gtk<void>(core_, [](WindowCore& w) {
    // Presenting raises the window and shows it if hidden. The web view then takes the focus
    // inside it, so that key presses reach the page.
    gtk_window_present(w.window);
    gtk_widget_grab_focus(GTK_WIDGET(w.webview));
    return done();
  });
}

std::expected<void, std::string> Window::close() const {
  return on_gtk<void>(core_, [](WindowCore& w) {
    // Destroying the window directly emits no delete-event, so hooks hear of destroyed but not of
    // close_requested. The destroy handlers have run when this returns, and later operations on
    // the handle get the closed error.
    gtk_widget_destroy(GTK_WIDGET(w.window));
    return done();
  });
}

std::expected<void, std::string> Window::center() const {
  return on_gtk<void>(core_, [](WindowCore& w) -> std::expected<void, std::string> {
    GdkMonitor* monitor = monitor_of(w);
    if (monitor == nullptr) return std::unexpected(std::string("no monitor to center on"));
    // The work area leaves out panels and docks, and its origin need not be 0,0.
    GdkRectangle work;
    gdk_monitor_get_workarea(monitor, &work);
    // A move takes effect at once, a resize only later: centre for the size being set.
    const detail::PixelSize size = coming_size(w);
    // With a work area of 1920x1040 at 0,40 and a window of 800x600 the window goes to 560,260. A
    // window larger than the area gets a negative offset and sticks out equally on both sides.
    gtk_window_move(w.window, work.x + (work.width - size.width) / 2,
                    work.y + (work.height - size.height) / 2);
    return {};
  });
}

std::expected<void, std::string> Window::set_decorations(bool on) const {
  return on_gtk<void>(core_, [on](WindowCore& w) {
    gtk_window_set_decorated(w.window, on);
    return done();
  });
}

// Tells the setting held by GTK, not whether a window manager really draws a frame.
std::expected<bool, std::string> Window::is_decorated() const {
  return on_gtk<bool>(core_, [](WindowCore& w) -> std::expected<bool, std::string> {
    return gtk_window_get_decorated(w.window) != FALSE;
  });
}

std::expected<void, std::string> Window::set_resizable(bool on) const {
  return on_gtk<void>(core_, [on](WindowCore& w) {
    gtk_window_set_resizable(w.window, on);
    return done();
  });
}

std::expected<bool, std::string> Window::is_resizable() const {
  return on_gtk<bool>(core_, [](WindowCore& w) -> std::expected<bool, std::string> {
    return gtk_window_get_resizable(w.window) != FALSE;
  });
}

// A request to the window manager, which may take effect after this returns or be declined.
std::expected<void, std::string> Window::maximize() const {
  return on_gtk<void>(core_, [](WindowCore& w) {
    gtk_window_maximize(w.window);
    return done();
  });
}

std::expected<void, std::string> Window::unmaximize() const {
  return on_gtk<void>(core_, [](WindowCore& w) {
    gtk_window_unmaximize(w.window);
    return done();
  });
}

// GTK updates this when the window system reports the new state, so it can still be false right
// after maximize().
std::expected<bool, std::string> Window::is_maximized() const {
  return on_gtk<bool>(core_, [](WindowCore& w) -> std::expected<bool, std::string> {
    return gtk_window_is_maximized(w.window) != FALSE;
  });
}

std::expected<void, std::string> Window::minimize() const {
  return on_gtk<void>(core_, [](WindowCore& w) {
    gtk_window_iconify(w.window);
    return done();
  });
}

std::expected<void, std::string> Window::unminimize() const {
  return on_gtk<void>(core_, [](WindowCore& w) {
    gtk_window_deiconify(w.window);
    return done();
  });
}

// GtkWindow has no getter for this state, so the GDK window is asked. False for a window that was
// never shown.
std::expected<bool, std::string> Window::is_minimized() const {
  return on_gtk<bool>(core_, [](WindowCore& w) -> std::expected<bool, std::string> {
    return has_state(w, GDK_WINDOW_STATE_ICONIFIED);
  });
}

// Like maximize(), a request: is_fullscreen() follows once the window system reports the change.
std::expected<void, std::string> Window::set_fullscreen(bool on) const {
  return on_gtk<void>(core_, [on](WindowCore& w) {
    if (on)
      gtk_window_fullscreen(w.window);
    else
      gtk_window_unfullscreen(w.window);
    return done();
  });
}

std::expected<bool, std::string> Window::is_fullscreen() const {
  return on_gtk<bool>(core_, [](WindowCore& w) -> std::expected<bool, std::string> {
    return has_state(w, GDK_WINDOW_STATE_FULLSCREEN);
  });
}

// Visible in GTK's sense, that is, shown. The window may still be minimized or covered by others.
std::expected<bool, std::string> Window::is_visible() const {
  return on_gtk<bool>(core_, [](WindowCore& w) -> std::expected<bool, std::string> {
    return gtk_widget_get_visible(GTK_WIDGET(w.window)) != FALSE;
  });
}

// Asks about the window as a whole, not whether the web view inside it holds the focus.
std::expected<bool, std::string> Window::is_focused() const {
  return on_gtk<bool>(core_, [](WindowCore& w) -> std::expected<bool, std::string> {
    return gtk_window_is_active(w.window) != FALSE;
  });
}

std::expected<bool, std::string> Window::is_always_on_top() const {
  return on_gtk<bool>(core_, [](WindowCore& w) -> std::expected<bool, std::string> {
    return has_state(w, GDK_WINDOW_STATE_ABOVE);
  });
}

std::expected<void, std::string> Window::set_inner_size(LogicalSize size) const {
  // The comparison is negated so that NaN, which fails every comparison, is refused too. The upper
  // bound keeps the rounded values well within int.
  if (!(size.width >= 1 && size.height >= 1) || !std::isfinite(size.width) ||
      !std::isfinite(size.height) || size.width > 1e6 || size.height > 1e6)
    return std::unexpected(std::string("invalid window size"));
  return on_gtk<void>(core_, [size](WindowCore& w) {
    // Rounded to the nearest whole pixel: 799.5 becomes 800.
    const detail::PixelSize wanted{static_cast<int>(std::lround(size.width)),
                                   static_cast<int>(std::lround(size.height))};
    // Both sizes are taken before the resize call: the one GTK will settle on and the one the
    // window has now, which note_configured compares against.
    const detail::PixelSize taken = taken_size(w, wanted);
    const detail::PixelSize now = current_size(w);
    gtk_window_resize(w.window, wanted.width, wanted.height);
    // GTK carries out the resize later, and until then center() needs the coming size. If the size
    // stays as it is, no event would bring a different one, and a pending entry would linger.
    if (taken == now)
      w.pending_size.reset();
    else
      w.pending_size = WindowCore::PendingSize{taken, now};
    return done();
  });
}

std::expected<void, std::string> Window::set_min_size(std::optional<LogicalSize> size) const {
  // Zero is allowed here, unlike in set_inner_size; it sets no lower limit on that side. NaN,
  // infinities and huge values are refused before the GTK thread is involved.
  if (size && (!(size->width >= 0 && size->height >= 0) || !std::isfinite(size->width) ||
               !std::isfinite(size->height) || size->width > 1e6 || size->height > 1e6))
    return std::unexpected(std::string("invalid window size"));
  return on_gtk<void>(core_, [size](WindowCore& w) {
    if (!size) {
      // Without any hint flag GTK forgets the earlier minimum. The stored copy must go with it, or
      // taken_size would go on applying it.
      gtk_window_set_geometry_hints(w.window, nullptr, nullptr, GdkWindowHints(0));
      w.min_size.reset();
      return done();
    }
    GdkGeometry geometry{};
    geometry.min_width = static_cast<int>(std::lround(size->width));
    geometry.min_height = static_cast<int>(std::lround(size->height));
    gtk_window_set_geometry_hints(w.window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    // Kept next to the hint because GTK has no getter for geometry hints and taken_size needs the
    // minimum.
    w.min_size = detail::PixelSize{geometry.min_width, geometry.min_height};
    return done();
  });
}

// Physical pixels, while set_inner_size takes logical ones: at scale 2, a window set to 800x600
// reads back as 1600x1200. Until a resize has been carried out this gives the old size.
std::expected<PhysicalSize, std::string> Window::inner_size() const {
  return on_gtk<PhysicalSize>(core_, [](WindowCore& w) -> std::expected<PhysicalSize, std::string> {
    int width = 0;
    int height = 0;
    gtk_window_get_size(w.window, &width, &height);
    const int scale = scale_of(w);
    return PhysicalSize{physical(width, scale), physical(height, scale)};
  });
}

std::expected<PhysicalSize, std::string> Window::outer_size() const {
  return on_gtk<PhysicalSize>(core_, [](WindowCore& w) -> std::expected<PhysicalSize, std::string> {
    const int scale = scale_of(w);
    // The frame extents include the window manager's decorations, but need a realized window.
    // Before that the size without the frame is the answer, equal to inner_size().
    if (GdkWindow* gdk = gdk_window_of(w)) {
      GdkRectangle frame;
      gdk_window_get_frame_extents(gdk, &frame);
      return PhysicalSize{physical(frame.width, scale), physical(frame.height, scale)};
    }
    int width = 0;
    int height = 0;
    gtk_window_get_size(w.window, &width, &height);
    return PhysicalSize{physical(width, scale), physical(height, scale)};
  });
}

std::expected<PhysicalPosition, std::string> Window::inner_position() const {
  return on_gtk<PhysicalPosition>(
      core_, [](WindowCore& w) -> std::expected<PhysicalPosition, std::string> {
        const int scale = scale_of(w);
        int x = 0;
        int y = 0;
        // The origin is where the window's content starts on the screen, inside any frame the
        // window manager adds. Without a GDK window the position known to GTK is used.
        if (GdkWindow* gdk = gdk_window_of(w))
          gdk_window_get_origin(gdk, &x, &y);
        else
          gtk_window_get_position(w.window, &x, &y);
        return PhysicalPosition{x * scale, y * scale};
      });
}

std::expected<PhysicalPosition, std::string> Window::outer_position() const {
  return on_gtk<PhysicalPosition>(
      core_, [](WindowCore& w) -> std::expected<PhysicalPosition, std::string> {
        const int scale = scale_of(w);
        // The corner of the frame. With a title bar drawn by the window manager it lies above
        // inner_position().
        if (GdkWindow* gdk = gdk_window_of(w)) {
          GdkRectangle frame;
          gdk_window_get_frame_extents(gdk, &frame);
          return PhysicalPosition{frame.x * scale, frame.y * scale};
        }
        int x = 0;
        int y = 0;
        gtk_window_get_position(w.window, &x, &y);
        return PhysicalPosition{x * scale, y * scale};
      });
}

// GTK 3 scales by whole numbers, so a value such as 1.5 does not occur.
std::expected<double, std::string> Window::scale_factor() const {
  return on_gtk<double>(core_, [](WindowCore& w) -> std::expected<double, std::string> {
    return static_cast<double>(scale_of(w));
  });
}

std::expected<std::optional<MonitorInfo>, std::string> Window::current_monitor() const {
  return on_gtk<std::optional<MonitorInfo>>(
      core_, [](WindowCore& w) -> std::expected<std::optional<MonitorInfo>, std::string> {
        GdkMonitor* monitor = monitor_of(w);
        // Having no monitor is a regular answer, given as an empty optional. It is not an error,
        // unlike in center(), which cannot work without one.
        if (monitor == nullptr) return std::optional<MonitorInfo>();
        return std::optional<MonitorInfo>(monitor_info(monitor));
      });
}

std::expected<std::optional<MonitorInfo>, std::string> Window::primary_monitor() const {
  return on_gtk<std::optional<MonitorInfo>>(
      core_, [](WindowCore& w) -> std::expected<std::optional<MonitorInfo>, std::string> {
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
        GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
        // A display need not have a monitor marked as primary, even when it has several.
        if (monitor == nullptr) return std::optional<MonitorInfo>();
        return std::optional<MonitorInfo>(monitor_info(monitor));
      });
}

std::expected<std::vector<MonitorInfo>, std::string> Window::available_monitors() const {
  return on_gtk<std::vector<MonitorInfo>>(
      core_, [](WindowCore& w) -> std::expected<std::vector<MonitorInfo>, std::string> {
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
        std::vector<MonitorInfo> monitors;
        const int count = gdk_display_get_n_monitors(display);
        // Entries that GDK returns as null are left out, so the list may be shorter than the
        // count, or empty.
        for (int i = 0; i < count; ++i)
          if (GdkMonitor* monitor = gdk_display_get_monitor(display, i))
            monitors.push_back(monitor_info(monitor));
        return monitors;
      });
}

std::expected<PhysicalPosition, std::string> Window::cursor_position() const {
  return on_gtk<PhysicalPosition>(
      core_, [](WindowCore& w) -> std::expected<PhysicalPosition, std::string> {
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
        GdkSeat* seat = gdk_display_get_default_seat(display);
        // A display may lack a seat, and a seat may lack a pointer, as with touch input only. Both
        // end in the same error.
        GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
        if (pointer == nullptr) return std::unexpected(std::string("no pointer device"));
        int x = 0;
        int y = 0;
        // Relative to the whole screen, not to the window. The result is then scaled by this
        // window's factor, as in the position getters above.
        gdk_device_get_position(pointer, nullptr, &x, &y);
        const int scale = scale_of(w);
        return PhysicalPosition{x * scale, y * scale};
      });
}

std::expected<std::string, std::string> Window::theme() const {
  return on_gtk<std::string>(core_, [](WindowCore& w) -> std::expected<std::string, std::string> {
    GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(w.window));
    gboolean prefer_dark = FALSE;
    gchar* theme_name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &theme_name, nullptr);
    // g_object_get hands out a copy of the string, which this frees. The view made from it below
    // must not outlive it.
    const glib::GCharPtr name(theme_name);
    const std::string_view text = name ? std::string_view(name.get()) : std::string_view();
    // Either sign is enough: a theme named "Adwaita-dark" counts as dark with the preference off,
    // and ":dark" is the suffix for a theme's dark variant.
    const bool dark = prefer_dark != FALSE || text.ends_with("-dark") || text.ends_with(":dark");
    return std::string(dark ? "dark" : "light");
  });
}

std::expected<std::string, std::string> Window::title() const {
  return on_gtk<std::string>(core_, [](WindowCore& w) -> std::expected<std::string, std::string> {
    const char* title = gtk_window_get_title(w.window);
    // GTK returns null for a window without a title, and a std::string cannot be built from null.
    return std::string(title != nullptr ? title : "");
  });
}

std::expected<void, std::string> Window::set_title(std::string title) const {
  return on_gtk<void>(core_, [title = std::move(title)](WindowCore& w) {
    gtk_window_set_title(w.window, title.c_str());
    return done();
  });
}

std::expected<std::string, std::string> Window::url() const {
  return on_gtk<std::string>(core_, [](WindowCore& w) -> std::expected<std::string, std::string> {
    const char* shown = webkit_web_view_get_uri(w.webview);
    // No committed address is on record, so the web view's own is given as it stands, or empty
    // text if it has none.
    if (!w.committed) return std::string(shown != nullptr ? shown : "");
    // The live address also follows same-document changes (history API, fragments), which keep
    // the origin; an address of another origin is a navigation that has not committed yet.
    if (shown != nullptr) {
      // When a page at /a moves to /a#b, the live address is returned. While a link to another
      // origin is still loading, the live address is passed over and the committed one below is
      // the answer.
      if (auto live = url::Url::parse(shown); live && live->origin() == w.committed->origin())
        return live->href();
    }
    return w.committed->href();
  });
}

std::expected<std::optional<url::Url>, std::string> Window::committed_url() const {
  // Empty until a first document commits, and when the committed address could not be parsed.
  // Copied on the GTK thread, where it is written, so a worker never reads it halfway through a
  // change.
  return on_gtk<std::optional<url::Url>>(
      core_, [](WindowCore& w) -> std::expected<std::optional<url::Url>, std::string> {
        return w.committed;
      });
}

std::expected<void, std::string> Window::navigate(const url::Url& address) const {
  // The address is turned into text now, because the closure may run after the caller's Url is
  // gone. Success does not mean that the page loads.
  return post_to_gtk(core_, [href = address.href()](WindowCore& w) {
    webkit_web_view_load_uri(w.webview, href.c_str());
  });
}

std::expected<void, std::string> Window::eval(std::string script) const {
  return post_to_gtk(core_, [script = std::move(script)](WindowCore& w) {
    // The length is passed along, so the script needs no terminator. Without a callback, its
    // result and any exception it throws are dropped.
    webkit_web_view_evaluate_javascript(w.webview, script.data(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  });
}

std::expected<void, std::string> Window::clear_all_browsing_data() const {
  return post_to_gtk(core_, [](WindowCore& w) {
    WebKitWebsiteDataManager* manager = webkit_web_view_get_website_data_manager(w.webview);
    if (manager == nullptr) return;
    // A time span of 0 covers data of any age. The clearing goes on asynchronously with no
    // callback, so some data may still be there when this returns.
    webkit_website_data_manager_clear(manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, nullptr,
                                      nullptr);
  });
}

std::expected<void, std::string> Window::with_webview(std::function<void(WebKitWebView*)> fn) const {
  // The function runs on the GTK thread while the caller waits, so it may refer to the caller's
  // locals but must not wait for the calling thread. The pointer is borrowed and must not be used
  // once the window is destroyed.
  return on_gtk<void>(core_, [fn = std::move(fn)](WindowCore& w) {
    fn(w.webview);
    return done();
  });
}

std::expected<void, std::string> Window::with_native(
    std::function<void(GtkWindow*, WebKitWebView*)> fn) const {
  // The same terms as with_webview, for both pointers.
  return on_gtk<void>(core_, [fn = std::move(fn)](WindowCore& w) {
    fn(w.window, w.webview);
    return done();
  });
}

std::expected<void, std::string> Window::on_window_event(WindowEventHook hook) const {
  auto app = core_->app.lock();
  if (!app) return std::unexpected(std::string(detail::kLoopGone));
  if (!core_->alive) return std::unexpected(detail::closed_error(*core_));
  // The list of hooks is changed on the GTK thread, where events are delivered, so it needs no
  // lock. Events that come before this runs do not reach the new hook.
  return app->main->post([core = core_, hook = std::move(hook)]() mutable {
    // A window closed in the meantime has had its hooks cleared and sends no more events, so the
    // new one is dropped.
    if (core->alive) core->hooks.push_back(std::move(hook));
  });
}

}  // namespace fw
