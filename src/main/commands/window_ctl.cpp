#include "window_ctl.h"

#include "framework/app/args.h"
#include "window_rules.h"

namespace orvik::shell {
namespace {

std::expected<void, std::string> resize_and_center(const fw::Window& window, LogicalSize size) {
  // Leaving full screen and maximized state lets the new size take effect; only the resize
  // decides the answer (a window that is gone fails there too).
  [[maybe_unused]] const auto windowed = window.set_fullscreen(false);
  [[maybe_unused]] const auto restored = window.unmaximize();
  if (auto resized = window.set_inner_size({size.width, size.height}); !resized) return resized;
  [[maybe_unused]] const auto centered = window.center();
  return {};
}

std::expected<void, std::string> bring_to_front(const fw::Window& window) {
  [[maybe_unused]] const auto shown = window.show();
  return window.focus();
}

}  // namespace

std::expected<void, std::string> orvik_window_ctl(const fw::Window& window, std::string_view op,
                                                  std::optional<double> width,
                                                  std::optional<double> height) {
  const auto known = window_op_from(op);
  if (!known) return std::unexpected(std::string("orvik_window_ctl: unknown op"));
  switch (*known) {
    case WindowOp::size:
      return resize_and_center(window, window_ctl_size(width, height));
    case WindowOp::close:
      return window.close();
    case WindowOp::front:
      return bring_to_front(window);
    case WindowOp::framed:
      return window.set_decorations(true);
    case WindowOp::frameless:
      return window.set_decorations(false);
    case WindowOp::maximize:
      return window.maximize();
    case WindowOp::fullscreen:
      return window.set_fullscreen(true);
  }
  return std::unexpected(std::string("orvik_window_ctl: unknown op"));
}

void run_orvik_window_ctl(fw::InvokeRequest&& request) {
  const auto window = fw::args::calling_window(request);
  if (!window) return request.responder.reject(window.error());
  const auto op = fw::args::required_text(request, "op");
  if (!op) return request.responder.reject(op.error());
  const auto width = fw::args::optional_number(request, "width");
  if (!width) return request.responder.reject(width.error());
  const auto height = fw::args::optional_number(request, "height");
  if (!height) return request.responder.reject(height.error());
  const auto done = orvik_window_ctl(*window, *op, *width, *height);
  if (!done) return request.responder.reject(done.error());
  request.responder.resolve(nullptr);
}

}  // namespace orvik::shell
