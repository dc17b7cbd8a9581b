/*
 * Shows the calling window, provided it is the application's own main page. The first step that
 * fails rejects the request with its error; otherwise the answer is null.
 */
#include "framework/app/args.h"
#include "page_commands.h"

namespace orvik::shell {

std::expected<void, std::string> orvik_gate_open(const fw::Window& window) {
  if (!is_own_main_page(window)) {
    return std::unexpected(std::string("gate: not the application's own page"));
  }
  return window.show();
}

void run_orvik_gate_open(fw::InvokeRequest&& request) {
  const auto window = fw::args::calling_window(request);
  if (!window) return request.responder.reject(window.error());
  const auto shown = orvik_gate_open(*window);
  if (!shown) return request.responder.reject(shown.error());
  request.responder.resolve(nullptr);
}

}  // namespace orvik::shell
