#include "setup_app.h"

#include <memory>
#include <optional>
#include <utility>

#include "commands/own_main_page.h"
#include "commands/update_slot.h"
#include "fatal.h"
#include "framework/url/url.h"
#include "init_script.h"
#include "locale_choice.h"
#include "shared_signin_enabled.h"
#include "signin_log.h"
#include "signout_watch.h"
#include "startup_signin.h"
#include "webview_media.h"

namespace orvik::shell {
namespace {

// NOTE: the test reads the address as the URL parser does (leading blanks and controls
// skipped, tabs and line feeds dropped, letter case ignored), unlike a plain prefix test: the
// start-address rule keeps a qualifying argument verbatim ("HTTPS://...", " https://..."), and
// such an address must still open the page rather than the embedded stub.
bool begins_with_http(std::string_view address) {
  constexpr std::string_view http = "http";
  std::size_t at = 0;
  while (at < address.size() && static_cast<unsigned char>(address[at]) <= 0x20) ++at;
  std::size_t matched = 0;
  for (; at < address.size() && matched < http.size(); ++at) {
    const char c = address[at];
    if (c == '\t' || c == '\n' || c == '\r') continue;
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != http[matched]) return false;
    ++matched;
  }
  return matched == http.size();
}

// Step 2: the hand-off address when the shared session can be handed over, else the start
// address itself.
std::string choose_window_address(const std::string& start_address) {
  if (!signin::shared_signin_enabled()) {
    signin::signin_log("start: off");
    return start_address;
  }
  return signin::startup_signin(start_address);
}

// Step 3: an external page, or the embedded stub page for an address that is not http(s).
fw::WindowAddress window_address_for(const std::string& address) {
  if (!begins_with_http(address)) return fw::EmbeddedPage{"index.html"};
  auto parsed = fw::url::Url::parse(address);
  if (!parsed) fatal("invalid start address: the address does not parse as a URL");
  return std::move(*parsed);
}

fw::WindowOptions main_window_options(fw::WindowAddress address, const std::string& title,
                                      const std::string& start_address) {
  fw::WindowOptions options;
  options.label = std::string(main_window_label);
  options.address = std::move(address);
  options.title = title;
  options.inner_size = {1280, 800};
  options.min_inner_size = fw::LogicalSize{480, 360};
  options.maximized = true;
  options.visible = true;
  options.drag_drop = false;
  options.init_scripts = {main_window_init_script(start_address, boot_language())};
  return options;
}

// Step 8: the host the permission policy compares with, absent when there is none.
std::optional<std::string> start_host(const std::string& start_address) {
  const auto parsed = fw::url::Url::parse(start_address);
  if (!parsed || !parsed->host()) return std::nullopt;
  return std::string(*parsed->host());
}

}  // namespace

std::expected<void, std::string> setup_app(fw::App& app, const std::string& title,
                                           const std::string& start_address) {
  app.manage(std::make_shared<UpdateSlot>());

  const std::string address = choose_window_address(start_address);
  auto window = app.build_window(main_window_options(window_address_for(address), title, start_address));
  if (!window) return std::unexpected(window.error());

  remember_main_window(app, *window);

  // Failures of these two requests leave the engine's defaults; start-up goes on.
  (void)window->with_webview(&enable_webview_media);
  if (begins_with_http(start_address)) {
    (void)connect_permission_handler(*window, start_host(start_address));
  }

  if (signin::shared_signin_enabled()) install_signout_watch(*window, start_address);
  return {};
}

fw::SetupHook make_setup_hook(std::string title, std::string start_address) {
  return [title = std::move(title), start_address = std::move(start_address)](fw::App& app) {
    return setup_app(app, title, start_address);
  };
}

}  // namespace orvik::shell
