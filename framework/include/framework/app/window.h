// Windows with one web view each, and the handle to them.
//
// A `Window` is a cheap, copyable, thread-safe handle. Every operation may be called from any
// thread: on the GTK thread it runs inline; from another thread it is posted to the event loop
// and the caller waits for its answer (except where noted). Once the window is closed or the
// loop has ended, operations fail at once with a clear error; none of them ever deadlocks when
// the GTK thread itself calls it.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/url/url.h"

namespace fw {

namespace detail {
struct WindowCore;
}  // namespace detail

class App;

struct LogicalSize {
  double width = 0;
  double height = 0;
};
struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct MonitorInfo {
  std::string name;  // the connector or model name, may be empty
  PhysicalPosition position;
  PhysicalSize size;
  PhysicalPosition work_area_position;
  PhysicalSize work_area_size;
  double scale_factor = 1.0;
};

// A page of the app's own assets, served under the asset scheme (see asset_scheme.h).
struct EmbeddedPage {
  std::string path = "index.html";
};
using WindowAddress = std::variant<url::Url, EmbeddedPage>;

struct WindowOptions {
  std::string label;  // unique per app; letters, digits and "-", "/", ":", "_"
  WindowAddress address = EmbeddedPage{};
  std::string title;
  LogicalSize inner_size{800, 600};
  std::optional<LogicalSize> min_inner_size;
  bool maximized = false;
  bool visible = true;
  bool focused = true;
  bool decorations = true;
  bool resizable = true;
  // The framework's own file drag-and-drop handling: drops of files on the web view are taken
  // from the page and emitted as the events "fw://drag-enter", "fw://drag-over",
  // "fw://drag-drop" and "fw://drag-leave" to this window. Off leaves drags to the page.
  bool drag_drop = true;
  // Run in the top frame only, at document start, on every navigation, after the page API.
  std::vector<std::string> init_scripts;
};

enum class WindowEventKind : std::uint8_t {
  focused,          // the window gained the keyboard focus
  unfocused,        // the window lost it
  resized,
  moved,
  close_requested,  // the user asked to close the window (it closes unless an app closes it)
  destroyed,        // the window is gone; the hook's last call
};

struct WindowEvent {
  WindowEventKind kind;
};

class Window;
// Called on the GTK thread.
using WindowEventHook = std::function<void(const Window&, const WindowEvent&)>;

class Window {
 public:
  explicit Window(std::shared_ptr<detail::WindowCore> core) noexcept : core_(std::move(core)) {}

  [[nodiscard]] const std::string& label() const noexcept;
  // False once the window is closed (a hint; operations report it themselves).
  [[nodiscard]] bool is_alive() const noexcept;
  [[nodiscard]] App app() const;

  [[nodiscard]] std::expected<void, std::string> show() const;
  [[nodiscard]] std::expected<void, std::string> hide() const;
  [[nodiscard]] std::expected<void, std::string> focus() const;
  [[nodiscard]] std::expected<void, std::string> close() const;
  [[nodiscard]] std::expected<void, std::string> center() const;

  [[nodiscard]] std::expected<void, std::string> set_decorations(bool on) const;
  [[nodiscard]] std::expected<bool, std::string> is_decorated() const;
  [[nodiscard]] std::expected<void, std::string> set_resizable(bool on) const;
  [[nodiscard]] std::expected<bool, std::string> is_resizable() const;
  [[nodiscard]] std::expected<void, std::string> maximize() const;
  [[nodiscard]] std::expected<void, std::string> unmaximize() const;
  [[nodiscard]] std::expected<bool, std::string> is_maximized() const;
  [[nodiscard]] std::expected<void, std::string> minimize() const;
  [[nodiscard]] std::expected<void, std::string> unminimize() const;
  [[nodiscard]] std::expected<bool, std::string> is_minimized() const;
  [[nodiscard]] std::expected<void, std::string> set_fullscreen(bool on) const;
  [[nodiscard]] std::expected<bool, std::string> is_fullscreen() const;
  [[nodiscard]] std::expected<bool, std::string> is_visible() const;
  [[nodiscard]] std::expected<bool, std::string> is_focused() const;
  [[nodiscard]] std::expected<bool, std::string> is_always_on_top() const;

  // Sizes in logical pixels when set, in physical pixels when read.
  [[nodiscard]] std::expected<void, std::string> set_inner_size(LogicalSize size) const;
  [[nodiscard]] std::expected<void, std::string> set_min_size(std::optional<LogicalSize> size) const;
  [[nodiscard]] std::expected<PhysicalSize, std::string> inner_size() const;
  [[nodiscard]] std::expected<PhysicalSize, std::string> outer_size() const;
  [[nodiscard]] std::expected<PhysicalPosition, std::string> inner_position() const;
  [[nodiscard]] std::expected<PhysicalPosition, std::string> outer_position() const;
  [[nodiscard]] std::expected<double, std::string> scale_factor() const;
  [[nodiscard]] std::expected<std::optional<MonitorInfo>, std::string> current_monitor() const;
  [[nodiscard]] std::expected<std::optional<MonitorInfo>, std::string> primary_monitor() const;
  [[nodiscard]] std::expected<std::vector<MonitorInfo>, std::string> available_monitors() const;
  // The pointer position on the screen, physical pixels.
  [[nodiscard]] std::expected<PhysicalPosition, std::string> cursor_position() const;
  // "light" or "dark", from the GTK theme preference.
  [[nodiscard]] std::expected<std::string, std::string> theme() const;

  [[nodiscard]] std::expected<std::string, std::string> title() const;
  [[nodiscard]] std::expected<void, std::string> set_title(std::string title) const;

  // The web view's current top-level address ("" before the first load).
  [[nodiscard]] std::expected<std::string, std::string> url() const;
  // The address of the top-level document now shown, as it was committed (the access check
  // goes by it): unlike the web view's own address, a load that has only started leaves it as
  // it is. Absent before the first commit.
  [[nodiscard]] std::expected<std::optional<url::Url>, std::string> committed_url() const;
  // Posted to the loop; from other threads the call does not wait for the navigation.
  [[nodiscard]] std::expected<void, std::string> navigate(const url::Url& address) const;
  // Evaluates a script in the top frame; posted, not awaited.
  [[nodiscard]] std::expected<void, std::string> eval(std::string script) const;
  // Clears every kind of website data of the app's web views (cookies, storage, caches);
  // posted, not awaited.
  [[nodiscard]] std::expected<void, std::string> clear_all_browsing_data() const;

  // Runs `fn` on the GTK thread with the platform objects; waits for it from other threads.
  // Exceptions thrown by `fn` are caught and returned as the error.
  [[nodiscard]] std::expected<void, std::string> with_webview(
      std::function<void(WebKitWebView*)> fn) const;
  [[nodiscard]] std::expected<void, std::string> with_native(
      std::function<void(GtkWindow*, WebKitWebView*)> fn) const;

  // Registers a hook for this window's events. Handed to the event loop: it takes effect when
  // the loop next runs, also when called on the GTK thread.
  [[nodiscard]] std::expected<void, std::string> on_window_event(WindowEventHook hook) const;

  [[nodiscard]] const std::shared_ptr<detail::WindowCore>& core() const noexcept { return core_; }
  friend bool operator==(const Window& a, const Window& b) noexcept { return a.core_ == b.core_; }

 private:
  std::shared_ptr<detail::WindowCore> core_;
};

}  // namespace fw
