#include "drag_drop.h"

#include "app_core.h"
#include "events.h"
#include "framework/glib/gunique.h"

namespace fw::detail {
namespace {

GdkAtom uri_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

// Only drags that carry files are taken from the page; other drags stay the page's.
bool carries_files(GdkDragContext* context) {
  for (GList* target = gdk_drag_context_list_targets(context); target != nullptr;
       target = target->next)
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list_atom()) return true;
  return false;
}

WindowCore& core_of(gpointer data) { return *static_cast<WindowCore*>(data); }

// The window holds its app weakly; once the app is gone the event is dropped. The result of
// emit_event is ignored on purpose.
void emit_to_window(WindowCore& window, const char* event, Json payload) {
  if (auto app = window.app.lock())
    static_cast<void>(emit_event(app, window.label, event, std::move(payload)));
}

Json position(int x, int y) { return Json{{"x", x}, {"y", y}}; }

gboolean on_drag_motion(GtkWidget*, GdkDragContext* context, int x, int y, guint time,
                        gpointer data) {
  if (!carries_files(context)) return FALSE;
  WindowCore& window = core_of(data);
  // Must be read before the flag is set: the first motion gives drag-enter, and later ones give
  // drag-over until a leave or a drop clears it.
  const bool entering = !window.drag_inside;
  window.drag_inside = true;
  emit_to_window(window, entering ? "fw://drag-enter" : "fw://drag-over",
                 Json{{"position", position(x, y)}});
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void on_drag_leave(GtkWidget*, GdkDragContext* context, guint, gpointer data) {
  WindowCore& window = core_of(data);
  // A leave is reported only after an enter, so listeners see them in pairs.
  if (!carries_files(context) || !window.drag_inside) return;
  window.drag_inside = false;
  emit_to_window(window, "fw://drag-leave", Json::object());
}

gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, int, int, guint time,
                      gpointer) {
  if (!carries_files(context)) return FALSE;
  // Only requests the data. The paths arrive later in on_drag_data_received, which also finishes
  // the drag.
  gtk_drag_get_data(widget, context, uri_list_atom(), time);
  return TRUE;
}

gboolean on_drag_data_received(GtkWidget*, GdkDragContext* context, int x, int y,
                               GtkSelectionData* selection, guint, guint time, gpointer data) {
  if (!carries_files(context)) return FALSE;
  Json paths = Json::array();
  glib::GUnique<char*> uris(gtk_selection_data_get_uris(selection));
  for (char** uri = uris.get(); uri != nullptr && *uri != nullptr; ++uri) {
    glib::GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr));
    if (path) paths.push_back(path.get());
  }
  core_of(data).drag_inside = false;
  emit_to_window(core_of(data), "fw://drag-drop",
                 Json{{"paths", std::move(paths)}, {"position", position(x, y)}});
  // Reports success and, with FALSE, tells the source not to delete its files.
  gtk_drag_finish(context, TRUE, FALSE, time);
  return TRUE;
}

}  // namespace

// The handlers keep the plain address of `window`, so it must stay in place for as long as the
// view can emit these signals.
void connect_drag_drop(WindowCore& window) {
  GtkWidget* view = GTK_WIDGET(window.webview);
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), &window);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), &window);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), &window);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), &window);
}

}  // namespace fw::detail
