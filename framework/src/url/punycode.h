// Punycode (RFC 3492) decoding, for checking the "xn--" labels of hosts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fw::url::detail {

// Decodes the Punycode text after "xn--" to UTF-8; nullopt when it is not valid Punycode or
// decodes to something that is not a scalar value.
[[nodiscard]] std::optional<std::string> punycode_decode_to_utf8(std::string_view input);

}  // namespace fw::url::detail
