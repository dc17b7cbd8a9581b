#include "window_menu.h"

#include "../../app/app_core.h"
#include "../../app/window_core.h"
#include "../set_support.h"
#include "framework/glib/gref.h"

namespace fw::commands::menu {
namespace {

constexpr const char* kBarKey = "fw-menu-bar";
constexpr const char* kWindowCoreKey = "fw-window-core";

// What a window keeps of its menu bar; freed with the window.
struct BarRecord {
  std::weak_ptr<MenuNode> menu;
  glib::GRef<GtkAccelGroup> group;
  GtkWidget* box = nullptr;  // holds the bar above the web view; a child of the window
};

BarRecord* record_of(GtkWindow* window) {
  return static_cast<BarRecord*>(g_object_get_data(G_OBJECT(window), kBarKey));
}

BarRecord& ensure_record(GtkWindow* window) {
  if (BarRecord* record = record_of(window)) return *record;
  auto* record = new BarRecord;
  g_object_set_data_full(G_OBJECT(window), kBarKey, record,
                         [](gpointer data) { delete static_cast<BarRecord*>(data); });
  record->group = glib::GRef<GtkAccelGroup>::adopt(gtk_accel_group_new());
  gtk_window_add_accel_group(window, record->group.get());
  return *record;
}

// The window holds its web view directly until it first gets a menu bar; from then on a box
// holds both.
GtkWidget* ensure_box(GtkWindow* window, WebKitWebView* view, BarRecord& record) {
  if (record.box != nullptr) return record.box;
  GtkWidget* web = GTK_WIDGET(view);
  const auto keep = glib::GRef<GtkWidget>::ref(web);  // the window's reference goes with it
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_remove(GTK_CONTAINER(window), web);
  gtk_box_pack_end(GTK_BOX(box), web, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  gtk_widget_show(box);
  gtk_widget_grab_focus(web);
  record.box = box;
  return box;
}

void remove_bars(GtkWidget* box) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(box));
  for (GList* it = children; it != nullptr; it = it->next)
    if (GTK_IS_MENU_BAR(it->data)) gtk_widget_destroy(GTK_WIDGET(it->data));
  g_list_free(children);
}

std::shared_ptr<MenuNode> still_open(const std::weak_ptr<MenuNode>& weak) {
  auto menu = weak.lock();
  return menu && !menu->closed() ? menu : nullptr;
}

// The app's menu, as managed state of the app.
struct AppMenu {
  std::weak_ptr<MenuNode> menu;
  bool hooked = false;
};

// Each framework window shown without a menu bar of its own gets the app's menu.
gboolean on_widget_shown(GSignalInvocationHint*, guint count, const GValue* params, gpointer data) {
  if (count == 0 || !G_VALUE_HOLDS_OBJECT(&params[0])) return TRUE;
  auto* object = G_OBJECT(g_value_get_object(&params[0]));
  if (!GTK_IS_WINDOW(object) || record_of(GTK_WINDOW(object)) != nullptr) return TRUE;
  auto* holder =
      static_cast<std::shared_ptr<detail::WindowCore>*>(g_object_get_data(object, kWindowCoreKey));
  auto state = static_cast<std::weak_ptr<AppMenu>*>(data)->lock();
  if (holder == nullptr || !state) return TRUE;
  const auto& core = *holder;
  if (auto menu = still_open(state->menu); menu && core->webview != nullptr)
    set_window_menu(GTK_WINDOW(object), core->webview, menu);
  return TRUE;
}

void hook_later_windows(const std::shared_ptr<AppMenu>& state) {
  if (state->hooked) return;
  state->hooked = true;
  g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, on_widget_shown,
                             new std::weak_ptr<AppMenu>(state), [](gpointer data) {
                               delete static_cast<std::weak_ptr<AppMenu>*>(data);
                             });
}

}  // namespace

std::shared_ptr<MenuNode> set_window_menu(GtkWindow* window, WebKitWebView* view,
                                          const std::shared_ptr<MenuNode>& menu) {
  BarRecord& record = ensure_record(window);
  GtkWidget* box = ensure_box(window, view, record);
  auto previous = still_open(record.menu);
  remove_bars(box);
  GtkWidget* bar = menu->make_shell(true, record.group.get());
  gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(box), bar, 0);
  gtk_widget_show(bar);
  record.menu = menu;
  return previous;
}

std::shared_ptr<MenuNode> set_app_menu(const std::shared_ptr<detail::AppCore>& app,
                                       const std::shared_ptr<MenuNode>& menu) {
  auto state = support::shared_state<AppMenu>(App(app));
  auto previous = still_open(state->menu);
  state->menu = menu;
  hook_later_windows(state);
  for (const auto& core : app->all_windows())
    if (core->alive && core->window != nullptr && core->webview != nullptr)
      set_window_menu(core->window, core->webview, menu);
  return previous;
}

}  // namespace fw::commands::menu
