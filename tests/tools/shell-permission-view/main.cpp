// shell-permission-view URL HOST [--mock-capture]
//
// Opens URL in one web view whose permission requests go to the shell's handler with HOST as
// the allowed host ("-" for none), after the shell's media switches. --mock-capture turns on
// WebKit's mock camera and microphone so that getUserMedia reaches the handler. Runs until its
// window is closed or it is terminated.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "main/webview_media.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s URL HOST|- [--mock-capture]\n", argv[0]);
    return 2;
  }
  const bool mock_capture = argc > 3 && std::strcmp(argv[3], "--mock-capture") == 0;
  std::optional<std::string> host;
  if (std::strcmp(argv[2], "-") != 0) host = argv[2];

  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  GtkWidget* view = webkit_web_view_new();
  auto* webview = WEBKIT_WEB_VIEW(view);
  orvik::shell::enable_webview_media(webview);
  if (mock_capture) {
    webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(webview), TRUE);
  }
  orvik::shell::connect_permission_handler(webview, host);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(webview, argv[1]);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
