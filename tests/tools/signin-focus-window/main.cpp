// signin-focus-window START_ADDRESS
//
// Builds the app as orvik-lumeno does, with one window labelled "main" on START_ADDRESS that
// gets the shell's sign-out focus hook and no watcher thread; the signed-out-at stamp is taken
// as seen at start, as the start-up sign-in does. Each line "focus-in" or "focus-out" on
// standard input is sent to the window as that focus change, and answered "sent LINE" on
// standard output once delivered; "ready" is printed when the hook is in place.
#include <gtk/gtk.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "../support/run_shell_app.h"
#include "framework/glib/gunique.h"
#include "last_seen_signed_out_at.h"
#include "signed_out_marker.h"
#include "signin/shared_signout_watch.h"
#include "signin_dir.h"

namespace fw::glib {
template <>
struct GDeleter<GdkEvent> {
  void operator()(GdkEvent* event) const noexcept { gdk_event_free(event); }
};
}  // namespace fw::glib

namespace {

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void send_focus_change(GtkWindow* window, bool in) {
  GtkWidget* widget = GTK_WIDGET(window);
  GdkWindow* gdk = gtk_widget_get_window(widget);
  if (gdk == nullptr) return;
  fw::glib::GUnique<GdkEvent> event(gdk_event_new(GDK_FOCUS_CHANGE));
  event->focus_change.window = GDK_WINDOW(g_object_ref(gdk));  // the event's own reference
  event->focus_change.send_event = TRUE;
  event->focus_change.in = in ? TRUE : FALSE;
  gtk_widget_send_focus_change(widget, event.get());
}

void follow_standard_input(fw::Window window) {
  // Waiting for one turn of the loop lets the posted hook registration take effect first.
  if (!window.with_native([](GtkWindow*, WebKitWebView*) {})) return;
  say("ready");
  for (std::string line; std::getline(std::cin, line);) {
    if (line != "focus-in" && line != "focus-out") continue;
    const bool in = line == "focus-in";
    if (!window.with_native([in](GtkWindow* gtk, WebKitWebView*) { send_focus_change(gtk, in); })) return;
    say("sent " + line);
  }
}

std::expected<void, std::string> setup(fw::App& app, const std::string& start_address) {
  orvik::signin::LAST_SEEN_SIGNED_OUT_AT.exchange(
      orvik::signin::read_signed_out_at(orvik::signin::signin_dir()));
  auto window = orvik::test_tools::build_main_window(app, start_address, "signin-focus-window", true);
  if (!window) return std::unexpected(window.error());
  if (auto hooked = orvik::shell::install_signout_focus_hook(*window, start_address); !hooked)
    return hooked;
  std::thread(follow_standard_input, *window).detach();
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  return orvik::test_tools::run_shell_app_at(argc, argv, setup);
}
