// shell-permission-view URL HOST [--mock-capture]
//
// Opens URL in one window of the framework whose permission requests go to the shell's handler
// with HOST as the allowed host ("-" for none), after the shell's media switches.
// --mock-capture turns on WebKit's mock camera and microphone so that getUserMedia reaches the
// handler. Runs until its window is closed or it is terminated.
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "../support/run_shell_app.h"
#include "main/webview_media.h"

namespace {

struct ViewOptions {
  std::string address;
  std::optional<std::string> host;
  bool mock_capture = false;
};

std::expected<void, std::string> open_view(fw::App& app, const ViewOptions& wanted) {
  auto address = fw::url::Url::parse(wanted.address);
  if (!address) return std::unexpected(std::string("the address does not parse"));
  fw::WindowOptions options;
  options.label = "permission-view";
  options.address = std::move(*address);
  options.title = "shell-permission-view";
  options.inner_size = {800, 600};
  auto window = app.build_window(std::move(options));
  if (!window) return std::unexpected(window.error());
  const bool mock_capture = wanted.mock_capture;
  if (auto switched = window->with_webview([mock_capture](WebKitWebView* webview) {
        orvik::shell::enable_webview_media(webview);
        if (mock_capture) {
          webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(webview), TRUE);
        }
      });
      !switched) {
    return switched;
  }
  return orvik::shell::connect_permission_handler(*window, wanted.host);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s URL HOST|- [--mock-capture]\n", argv[0]);
    return 2;
  }
  ViewOptions wanted{.address = argv[1], .host = std::nullopt,
                     .mock_capture = argc > 3 && std::strcmp(argv[3], "--mock-capture") == 0};
  if (std::strcmp(argv[2], "-") != 0) wanted.host = argv[2];
  return orvik::test_tools::run_shell_app([wanted](fw::App& app) { return open_view(app, wanted); });
}
