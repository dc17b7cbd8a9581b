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

// The domain parser's ToASCII part with beStrict false (URL Standard #concept-domain-to-ascii)
// for a domain that is valid UTF-8: appends the ASCII result, not yet checked for emptiness or
// forbidden domain code points.
[[nodiscard]] bool domain_to_ascii(std::string_view domain, std::string& out);

}  // namespace fw::url::detail
