#include "panel_host.h"

#include "../panel_address.h"

namespace orvik::shell {

std::expected<fw::url::Url, fw::url::ParseError> parse_panel_address() {
  return fw::url::Url::parse(PANEL_START_ADDRESS);
}

bool is_https_on_panel_host(const fw::url::Url& address, const fw::url::Url& panel) noexcept {
  const auto host = address.host();
  const auto panel_host = panel.host();
  return address.scheme() == "https" && host && panel_host && *host == *panel_host;
}

}  // namespace orvik::shell
