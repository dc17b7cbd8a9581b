// The "same site as the panel" rule: an https address on the host of the built-in start address.
#pragma once

#include <expected>

#include "framework/url/url.h"

namespace orvik::shell {

// The built-in start address, parsed afresh (it never fails with the built-in text).
[[nodiscard]] std::expected<fw::url::Url, fw::url::ParseError> parse_panel_address();

// True when `address` has the scheme "https" exactly and a host equal, byte for byte as the
// parser writes hosts, to the panel's host. Port, user, path, query and fragment are free.
[[nodiscard]] bool is_https_on_panel_host(const fw::url::Url& address,
                                          const fw::url::Url& panel) noexcept;

}  // namespace orvik::shell
