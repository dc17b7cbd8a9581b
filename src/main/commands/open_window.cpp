#include "open_window.h"

#include "../init_script.h"
#include "../setup_app.h"
#include "framework/app/args.h"
#include "framework/url/url.h"
#include "panel_host.h"
#include "window_rules.h"

namespace orvik::shell {
namespace {

void bring_to_front(const fw::Window& window) {
  [[maybe_unused]] const auto shown = window.show();
  [[maybe_unused]] const auto focused = window.focus();
}

fw::WindowOptions secondary_window_options(fw::url::Url address, std::string label,
                                           const OpenWindowRequest& wanted) {
  const LogicalSize size = secondary_window_size(wanted.width, wanted.height);
  fw::WindowOptions options;
  options.label = std::move(label);
  options.address = std::move(address);
  options.title = wanted.title.value_or(std::string(default_secondary_title));
  options.inner_size = {size.width, size.height};
  options.focused = true;
  options.init_scripts = {secondary_window_init_script()};
  return options;
}

}  // namespace

std::expected<void, std::string> orvik_open_window(const fw::App& app,
                                                   const OpenWindowRequest& wanted) {
  const auto panel = parse_panel_address();
  if (!panel) return std::unexpected(std::string("orvik_open_window: no panel address"));
  auto address = fw::url::Url::parse(wanted.url);
  if (!address) return std::unexpected(std::string("orvik_open_window: bad address"));
  if (!is_https_on_panel_host(*address, *panel)) {
    return std::unexpected(std::string("orvik_open_window: foreign host refused"));
  }
  std::string label = secondary_window_label(wanted.label);
  if (const auto existing = app.get_window(label)) {
    bring_to_front(*existing);
    return {};
  }
  // `main` is only ever the window built at start; a page must not build one in its place.
  if (label == main_window_label) {
    return std::unexpected(std::string("orvik_open_window: main window is gone"));
  }
  const auto built = app.build_window(secondary_window_options(std::move(*address), label, wanted));
  if (!built) {
    // Another call with the same label may have built it in the meantime: then this call
    // shows that window, as if it had come second.
    if (const auto existing = app.get_window(label)) {
      bring_to_front(*existing);
      return {};
    }
    return std::unexpected(built.error());
  }
  [[maybe_unused]] const auto focused = built->focus();
  return {};
}

void run_orvik_open_window(fw::InvokeRequest&& request) {
  const auto url = fw::args::required_text(request, "url");
  if (!url) return request.responder.reject(url.error());
  const auto width = fw::args::optional_number(request, "width");
  if (!width) return request.responder.reject(width.error());
  const auto height = fw::args::optional_number(request, "height");
  if (!height) return request.responder.reject(height.error());
  const auto label = fw::args::optional_text(request, "label");
  if (!label) return request.responder.reject(label.error());
  const auto title = fw::args::optional_text(request, "title");
  if (!title) return request.responder.reject(title.error());
  const auto opened =
      orvik_open_window(request.app, OpenWindowRequest{*url, *width, *height, *label, *title});
  if (!opened) return request.responder.reject(opened.error());
  request.responder.resolve(nullptr);
}

}  // namespace orvik::shell
