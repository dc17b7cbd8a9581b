// shell-setup-probe START_ADDRESS
//
// Builds the app as orvik-lumeno does, with a setup hook that runs the shell's setup_app and
// then prints, as one JSON line on standard output, the WebRTC and media-stream settings,
// whether a permission handler is connected and how many "drag-drop" handlers there are, for the
// main web view and for a secondary window built the way secondary windows are; then exits
// with 0.
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../support/run_shell_app.h"
#include "main/init_script.h"
#include "main/panel_address.h"
#include "main/setup_app.h"

namespace {

// Unblocked handlers of the widget's "drag-drop" signal: the framework's handling adds one.
guint drag_drop_handlers(WebKitWebView* webview) {
  const guint signal = g_signal_lookup("drag-drop", GTK_TYPE_WIDGET);
  const auto mask = GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
  std::vector<gulong> found;
  while (const gulong id =
             g_signal_handler_find(webview, mask, signal, 0, nullptr, nullptr, nullptr)) {
    g_signal_handler_block(webview, id);
    found.push_back(id);
  }
  for (const gulong id : found) g_signal_handler_unblock(webview, id);
  return static_cast<guint>(found.size());
}

fw::Json describe(const fw::Window& window) {
  fw::Json seen = fw::Json::object();
  (void)window.with_webview([&seen](WebKitWebView* webview) {
    WebKitSettings* settings = webkit_web_view_get_settings(webview);
    seen["webrtc"] = webkit_settings_get_enable_webrtc(settings) != FALSE;
    seen["media_stream"] = webkit_settings_get_enable_media_stream(settings) != FALSE;
    const guint signal = g_signal_lookup("permission-request", WEBKIT_TYPE_WEB_VIEW);
    seen["permission_handler"] = g_signal_has_handler_pending(webview, signal, 0, FALSE) != FALSE;
    seen["drag_drop_handlers"] = drag_drop_handlers(webview);
  });
  return seen;
}

std::expected<void, std::string> probe(fw::App& app, const std::string& start_address) {
  if (auto made = orvik::shell::setup_app(app, "probe", start_address); !made) return made;
  const auto main_window = app.get_window("main");
  if (!main_window) return std::unexpected(std::string("no main window"));

  fw::WindowOptions options;
  options.label = "orvik-game";
  options.address = *fw::url::Url::parse(orvik::shell::PANEL_START_ADDRESS);
  options.init_scripts = {orvik::shell::secondary_window_init_script()};
  auto secondary = app.build_window(std::move(options));
  if (!secondary) return std::unexpected(secondary.error());

  const fw::Json report = {{"main", describe(*main_window)}, {"secondary", describe(*secondary)}};
  std::printf("%s\n", report.dump().c_str());
  std::fflush(stdout);
  (void)app.exit(0);
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string start_address =
      argc > 1 ? argv[1] : std::string(orvik::shell::PANEL_START_ADDRESS);
  return orvik::test_tools::run_shell_app(
      [start_address](fw::App& app) { return probe(app, start_address); });
}
