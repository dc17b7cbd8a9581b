// The host parser and its parts. Each appends the serialized host to `out`; on failure `out`
// holds partial text, which callers discard together with the URL being built.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw::url::detail {

enum class HostKind : std::uint8_t { domain, ipv4, ipv6, opaque, empty };

// URL Standard #concept-host-parser. Appends the host serializer's text of the result.
[[nodiscard]] std::optional<HostKind> parse_host(std::string_view input, bool is_opaque,
                                                 std::string& out);

// URL Standard #concept-ipv4-parser, applied to an ASCII domain that ends in a number.
[[nodiscard]] std::optional<std::uint32_t> parse_ipv4(std::string_view input);
// URL Standard #ends-in-a-number-checker
[[nodiscard]] bool ends_in_a_number(std::string_view input);
// URL Standard #concept-ipv4-serializer
void serialize_ipv4(std::uint32_t address, std::string& out);

using Ipv6Address = std::array<std::uint16_t, 8>;
// URL Standard #concept-ipv6-parser (the text between the brackets)
[[nodiscard]] std::optional<Ipv6Address> parse_ipv6(std::string_view input);
// URL Standard #concept-ipv6-serializer (without the brackets)
void serialize_ipv6(const Ipv6Address& address, std::string& out);

// URL Standard #concept-domain-to-ascii with beStrict false, for a domain that is not all ASCII
// (valid UTF-8). Appends the ASCII result; no check for forbidden code points yet.
[[nodiscard]] bool domain_to_ascii_unicode(std::string_view domain, std::string& out);

// For an ASCII domain, already lowercased: false when one of its "xn--" labels is not valid
// Punycode of a valid label.
// NOTE: the current text of the URL Standard keeps ASCII domains whatever ToASCII says of
// them; the web-platform test vectors still expect invalid "xn--" labels to fail, and we follow
// the vectors.
[[nodiscard]] bool ascii_domain_is_valid(std::string_view lowered);

}  // namespace fw::url::detail
