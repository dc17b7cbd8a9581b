/*
 * Answers the page's ready command with null once the calling window proves to be the
 * application's own main page.
 */
#include "framework/app/args.h"
#include "page_commands.h"

namespace orvik::shell {

std::expected<void, std::string> orvik_app_ready(const fw::Window& window) {
  if (!is_own_main_page(window)) {
    return std::unexpected(std::string("ready: not the application's own page"));
  }
  return {};
}

// Each failure returns straight after rejecting, so the request is answered once.
void run_orvik_app_ready(fw::InvokeRequest&& request) {
  const auto window = fw::args::calling_window(request);
  if (!window) return request.responder.reject(window.error());
  const auto ready = orvik_app_ready(*window);
  if (!ready) return request.responder.reject(ready.error());
  request.responder.resolve(nullptr);
}

}  // namespace orvik::shell
