/*
 * Builds a window with its web view from WindowOptions and looks after it until it is destroyed.
 * create_window checks the options, fills a WindowCore, connects the page channel and the GTK
 * signals, enters the core in the app's window map and only then loads the first page. The signal
 * handlers get a bare pointer to the core, which stays valid because the GTK window owns a shared
 * reference to it. They pass events to the hooks and keep track of the committed document. On
 * destruction the core is emptied and leaves the map, and the last window to go ends the main
 * loop.
 */
#include "window_builder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>

#include "drag_drop.h"
#include "framework/app/asset_scheme.h"
#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"
#include "ipc_channel.h"
#include "webkit_unique.h"
#include "window_core.h"

namespace fw::detail {
namespace {

// Names the shared_ptr to the core that create_window attaches to the GTK window and notify_hooks
// reads back.
constexpr const char* kCoreKey = "fw-window-core";
constexpr const char* kAppKey = "fw-app-core";

WindowCore* core_of(gpointer data) { return static_cast<WindowCore*>(data); }

// Needs core.window to be set, since the shared reference hangs on it; without it no hook is
// called. The handle made here also keeps the core alive should a hook close the window.
void notify_hooks(WindowCore& core, WindowEventKind kind) {
  if (core.hooks.empty()) return;
  // The handle is rebuilt from the window's own reference so hooks may keep it.
  auto* holder = static_cast<std::shared_ptr<WindowCore>*>(
      core.window != nullptr ? g_object_get_data(G_OBJECT(core.window), kCoreKey) : nullptr);
  if (holder == nullptr) return;
  const Window handle(*holder);
  const WindowEvent event{kind};
  // Copied: a hook may register another hook.
  const auto hooks = core.hooks;
  for (const auto& hook : hooks) {
    try {
      hook(handle, event);
    } catch (...) {
      // A hook's failure is its own.
    }
  }
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  notify_hooks(*core_of(data), WindowEventKind::focused);
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  notify_hooks(*core_of(data), WindowEventKind::unfocused);
  return FALSE;
}

// FALSE lets GTK go on and destroy the window, so hooks are told of the request but cannot refuse
// it.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  notify_hooks(*core_of(data), WindowEventKind::close_requested);
  return FALSE;
}

gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  // Settled before the hooks run, so a hook that centers the window works with the size as it now
  // is.
  note_configured(*core_of(data));
  notify_hooks(*core_of(data), WindowEventKind::resized);
  return FALSE;
}

void quit_when_last(AppCore& app) {
  bool last = false;
  {
    std::scoped_lock lock(app.windows_mutex);
    // had_window keeps an app that has not opened a window yet from counting as finished.
    last = app.windows.empty() && app.had_window;
  }
  // The exchange lets only one caller start the exit. If the app is already exiting, its exit code
  // is left alone.
  if (last && !app.exiting.exchange(true)) {
    app.exit_code = 0;
    // gtk_main_quit may only be called while a main loop runs.
    if (gtk_main_level() > 0) gtk_main_quit();
  }
}

void on_destroy(GtkWidget*, gpointer data) {
  WindowCore& core = *core_of(data);
  // GTK may emit destroy more than once for a widget; the exchange lets the cleanup run a single
  // time. As the flag is already down when the hooks run, operations they try on the window get
  // the closed error.
  if (!core.alive.exchange(false)) return;
  // Must come before the window pointer is cleared, as notify_hooks finds the shared reference
  // through it.
  notify_hooks(core, WindowEventKind::destroyed);
  core.hooks.clear();
  disconnect_channel(core);
  // Released here, on the GTK thread: the last handle to the core may be dropped by a worker.
  core.content_manager.reset();
  core.page_listeners.clear();
  core.webview = nullptr;
  core.window = nullptr;
  auto app = core.app.lock();
  if (!app) return;
  std::shared_ptr<WindowCore> keep;  // the map's reference goes away after this handler
  {
    std::scoped_lock lock(app->windows_mutex);
    // The pointer is compared as well as the label, so that only this very core is removed. The
    // reference moved to keep is dropped after the mutex is released.
    if (auto it = app->windows.find(core.label); it != app->windows.end() && it->second.get() == &core) {
      keep = it->second;
      app->windows.erase(it);
    }
  }
  quit_when_last(*app);
}

void record_committed(WindowCore& core) {
  const char* address = webkit_web_view_get_uri(core.webview);
  // Cleared first, so that a missing or unparsable address leaves no trace of the previous
  // document: no address, and not local.
  core.committed.reset();
  core.committed_local = false;
  if (address == nullptr) return;
  auto parsed = url::Url::parse(address);
  if (!parsed) return;
  // Both scheme and host must match for a page to count as local. Read before the move below
  // empties the parsed address.
  core.committed_local = parsed->scheme() == kAssetScheme && parsed->hostname() == kAssetHost;
  core.committed = std::move(*parsed);
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // Only the commit replaces the document; a load that has merely started leaves the old page and
  // its listeners in place.
  if (event != WEBKIT_LOAD_COMMITTED) return;
  WindowCore& core = *core_of(data);
  // A new document: its listeners are gone with the old one.
  core.page_listeners.clear();
  ++core.documents;
  record_committed(core);
}

std::expected<void, std::string> add_script(WebKitUserContentManager* manager,
                                            const std::string& source) {
  // Runs in the top frame only, not in embedded frames, and before the page's own scripts. The
  // null lists set no limit on addresses.
  glib::GUnique<WebKitUserScript> script(webkit_user_script_new(
      source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
  if (!script) return std::unexpected(std::string("failed to create a user script"));
  // The manager takes its own reference, so the one held here can be released on return.
  webkit_user_content_manager_add_script(manager, script.get());
  return {};
}

void set_icon(GtkWindow* window, const Icon& icon) {
  // The pixels must fill the stated size exactly, four bytes each: 32x32 needs 4096. Otherwise GDK
  // could read past the end, so the window goes without this icon. The cast widens the product
  // before it can overflow.
  if (icon.width == 0 || icon.height == 0 ||
      icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4)
    return;
  glib::GUnique<GBytes> bytes(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
  auto pixbuf = glib::GRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
      bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
      static_cast<int>(icon.height), static_cast<int>(icon.width * 4)));
  if (pixbuf) gtk_window_set_icon(window, pixbuf.get());
}

// Unusable values, infinity among them, become 1, and large ones stop at a million, which fits an
// int. So 0.4 gives 1 and 799.5 gives 800.
int logical_pixels(double value) {
  if (!std::isfinite(value) || value < 1) return 1;
  return static_cast<int>(std::lround(std::min(value, 1e6)));
}

std::string start_address(const WindowAddress& address) {
  if (const auto* external = std::get_if<url::Url>(&address)) return external->href();
  // Leading slashes are removed since one is added below: "page.html" and "//page.html" give the
  // same address, and an empty path gives the root.
  std::string_view path = std::get<EmbeddedPage>(address).path;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string href(kAssetOrigin);
  href += '/';
  href += url::percent_encode(path, url::EncodeSet::path);
  return href;
}

void connect_window_signals(WindowCore& core) {
  g_signal_connect(core.window, "destroy", G_CALLBACK(on_destroy), &core);
  g_signal_connect(core.window, "focus-in-event", G_CALLBACK(on_focus_in), &core);
  g_signal_connect(core.window, "focus-out-event", G_CALLBACK(on_focus_out), &core);
  g_signal_connect(core.window, "delete-event", G_CALLBACK(on_delete), &core);
  g_signal_connect(core.window, "configure-event", G_CALLBACK(on_configure), &core);
  g_signal_connect(core.webview, "load-changed", G_CALLBACK(on_load_changed), &core);
}

}  // namespace

// Accepts ASCII only: "tools/log-1" passes, while "my window" fails for its space and an empty
// label is refused.
bool is_valid_label(std::string_view label) noexcept {
  if (label.empty()) return false;
  for (char c : label) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '/' || c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::expected<Window, std::string> create_window(const std::shared_ptr<AppCore>& app,
                                                 WindowOptions options) {
  if (!is_valid_label(options.label))
    return std::unexpected("invalid window label `" + options.label +
                           "`: use letters, digits and \"-\", \"/\", \":\", \"_\"");
  if (app->find_window(options.label))
    return std::unexpected("a window with the label `" + options.label + "` already exists");
  if (app->exiting) return std::unexpected(std::string("the app is exiting"));

  auto core = std::make_shared<WindowCore>();
  core->app = app;
  core->label = options.label;
  core->content_manager =
      glib::GRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  // Added ahead of the init scripts, so that it is injected before them.
  if (!app->page_api_script.empty()) {
    if (auto added = add_script(core->content_manager.get(), app->page_api_script); !added)
      return std::unexpected(added.error());
  }
  for (const std::string& source : options.init_scripts)
    if (auto added = add_script(core->content_manager.get(), source); !added)
      return std::unexpected(added.error());

  // Both properties can be set only at construction, so the content manager with its scripts has
  // to exist by now.
  core->webview = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                               app->web_context, "user-content-manager",
                                               core->content_manager.get(), nullptr));
  // A bare pointer without a destroy function: it does not keep the app alive.
  g_object_set_data(G_OBJECT(core->webview), kAppKey, app.get());
  core->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // The window keeps its core alive for as long as it exists; handles keep it beyond.
  g_object_set_data_full(G_OBJECT(core->window), kCoreKey, new std::shared_ptr<WindowCore>(core),
                         [](gpointer p) { delete static_cast<std::shared_ptr<WindowCore>*>(p); });

  gtk_window_set_title(core->window, options.title.c_str());
  gtk_window_set_default_size(core->window, logical_pixels(options.inner_size.width),
                              logical_pixels(options.inner_size.height));
  if (options.min_inner_size) {
    GdkGeometry geometry{};
    geometry.min_width = logical_pixels(options.min_inner_size->width);
    geometry.min_height = logical_pixels(options.min_inner_size->height);
    gtk_window_set_geometry_hints(core->window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    // Noted as in Window::set_min_size, for taken_size to count with when the window is resized.
    core->min_size = PixelSize{geometry.min_width, geometry.min_height};
  }
  gtk_window_set_resizable(core->window, options.resizable);
  gtk_window_set_decorated(core->window, options.decorations);
  set_icon(core->window, app->context.default_icon);
  gtk_container_add(GTK_CONTAINER(core->window), GTK_WIDGET(core->webview));
  gtk_widget_show(GTK_WIDGET(core->webview));

  // Done before the signals are connected, so destroying the window on failure does not run
  // on_destroy. The window is not in the map yet and there is nothing to take out.
  if (!connect_channel(*core)) {
    gtk_widget_destroy(GTK_WIDGET(core->window));
    return std::unexpected(std::string("failed to register the page channel"));
  }
  connect_window_signals(*core);
  if (options.drag_drop) connect_drag_drop(*core);

  {
    std::scoped_lock lock(app->windows_mutex);
    // had_window is set under the same lock, so quit_when_last sees the two together.
    app->windows.emplace(core->label, core);
    app->had_window = true;
  }

  // Loading starts after the channel and load-changed are connected, so the first document's
  // commit is recorded. A window that is not to be visible loads its page all the same.
  webkit_web_view_load_uri(core->webview, start_address(options.address).c_str());
  if (options.maximized) gtk_window_maximize(core->window);
  // Has to be set before the window is shown, as it applies to the moment of mapping.
  if (!options.focused) gtk_window_set_focus_on_map(core->window, FALSE);
  if (options.visible) {
    if (options.focused)
      gtk_window_present(core->window);
    else
      gtk_widget_show(GTK_WIDGET(core->window));
  }
  return Window(core);
}

}  // namespace fw::detail
