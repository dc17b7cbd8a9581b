#include "menu_popup.h"

#include <cmath>

#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"

namespace fw::glib {
template <>
struct GDeleter<GdkEvent> {
  void operator()(GdkEvent* event) const noexcept { gdk_event_free(event); }
};
}  // namespace fw::glib

namespace fw::commands::menu {
namespace {

using WidgetRef = glib::GRef<GtkWidget>;

void free_widget_ref(gpointer data) { delete static_cast<WidgetRef*>(data); }

gboolean destroy_later(gpointer data) {
  gtk_widget_destroy(static_cast<WidgetRef*>(data)->get());
  return G_SOURCE_REMOVE;
}

// GTK activates the chosen item only after the menu has closed, so the menu goes in an idle
// call rather than at once.
void destroy_when_idle(GtkWidget* popup) {
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, destroy_later, new WidgetRef(WidgetRef::ref(popup)),
                  free_widget_ref);
}

void on_deactivate(GtkMenuShell* shell, gpointer) { destroy_when_idle(GTK_WIDGET(shell)); }

// The web view is going: the popup lets go of the pointer and keyboard at once.
void on_detached(GtkWidget*, GtkMenu* popup) {
  gtk_menu_popdown(popup);
  destroy_when_idle(GTK_WIDGET(popup));
}

// GTK places a popup by the event that asked for it; a command has none, so one is made.
glib::GUnique<GdkEvent> trigger_event(GdkWindow* window, GdkDevice* pointer, double x, double y) {
  glib::GUnique<GdkEvent> event(gdk_event_new(GDK_BUTTON_PRESS));
  event->button.window = GDK_WINDOW(g_object_ref(window));
  event->button.send_event = TRUE;
  event->button.time = GDK_CURRENT_TIME;
  event->button.x = x;
  event->button.y = y;
  event->button.button = 3;
  gdk_event_set_device(event.get(), pointer);
  return event;
}

}  // namespace

void popup_menu(const std::shared_ptr<MenuNode>& menu, WebKitWebView* view,
                std::optional<PopupPoint> at) {
  GtkWidget* web = GTK_WIDGET(view);
  GdkWindow* window = gtk_widget_get_window(web);
  if (window == nullptr) return;
  auto group = glib::GRef<GtkAccelGroup>::adopt(gtk_accel_group_new());
  GtkWidget* popup = menu->make_shell(false, group.get());
  g_object_set_data_full(G_OBJECT(popup), "fw-menu-popup-accel", group.release(), g_object_unref);
  gtk_menu_attach_to_widget(GTK_MENU(popup), web, on_detached);
  g_signal_connect(popup, "deactivate", G_CALLBACK(on_deactivate), nullptr);

  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
  double x = 0;
  double y = 0;
  if (at) {
    x = at->x;
    y = at->y;
  } else if (pointer != nullptr) {
    gdk_window_get_device_position_double(window, pointer, &x, &y, nullptr);
  }
  const GdkRectangle spot{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 1, 1};
  auto event = trigger_event(window, pointer, x, y);
  gtk_menu_popup_at_rect(GTK_MENU(popup), window, &spot, GDK_GRAVITY_NORTH_WEST,
                         GDK_GRAVITY_NORTH_WEST, event.get());
}

}  // namespace fw::commands::menu
