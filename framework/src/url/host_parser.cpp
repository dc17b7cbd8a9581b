// The host parser: IPv6 in brackets, opaque hosts of non-special URLs, and domains (lowercased,
// through UTS #46) that may turn out to be IPv4 addresses.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "code_points.h"
#include "host.h"
#include "utf8.h"

namespace fw::url::detail {
namespace {

// URL Standard #concept-opaque-host-parser
std::optional<HostKind> parse_opaque_host(std::string_view input, std::string& out) {
  for (char c : input) {
    if (has_class(static_cast<unsigned char>(c), kForbiddenHost)) return std::nullopt;
  }
  append_percent_encoded(out, input, kC0ControlSet);
  return input.empty() ? HostKind::empty : HostKind::opaque;
}

// URL Standard #percent-decode
std::string percent_decode(std::string_view input) {
  std::string output;
  output.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    if (c == '%' && i + 2 < input.size() &&
        is_hex_digit(static_cast<unsigned char>(input[i + 1])) &&
        is_hex_digit(static_cast<unsigned char>(input[i + 2]))) {
      output.push_back(static_cast<char>(hex_value(static_cast<unsigned char>(input[i + 1])) * 16 +
                                         hex_value(static_cast<unsigned char>(input[i + 2]))));
      i += 2;
    } else {
      output.push_back(static_cast<char>(c));
    }
  }
  return output;
}

// Steps 6 to 9 of the host parser for a domain that is valid UTF-8.
std::optional<HostKind> parse_domain(std::string_view domain, std::string& out) {
  const std::size_t start = out.size();
  if (!domain_to_ascii(domain, out)) return std::nullopt;
  const std::string_view ascii_domain = std::string_view(out).substr(start);
  if (ascii_domain.empty()) return std::nullopt;
  for (char c : ascii_domain) {
    if (has_class(static_cast<unsigned char>(c), kForbiddenDomain)) return std::nullopt;
  }
  if (!ends_in_a_number(ascii_domain)) return HostKind::domain;
  const std::optional<std::uint32_t> address = parse_ipv4(ascii_domain);
  if (!address) return std::nullopt;
  out.resize(start);
  serialize_ipv4(*address, out);
  return HostKind::ipv4;
}

}  // namespace

// URL Standard #concept-host-parser
std::optional<HostKind> parse_host(std::string_view input, bool is_opaque, std::string& out) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return std::nullopt;
    const std::optional<Ipv6Address> address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::nullopt;
    out.push_back('[');
    serialize_ipv6(*address, out);
    out.push_back(']');
    return HostKind::ipv6;
  }
  if (is_opaque) return parse_opaque_host(input, out);
  if (input.empty()) return std::nullopt;
  // OPTIMIZATION: without '%' the percent-decoding is the input itself, and the input of the
  // URL parser is already valid UTF-8.
  if (input.find('%') == std::string_view::npos) return parse_domain(input, out);
  const std::string decoded = percent_decode(input);
  // A decoded byte sequence that is not UTF-8 would decode to U+FFFD, which IDNA refuses.
  if (!is_valid_utf8(decoded)) return std::nullopt;
  return parse_domain(decoded, out);
}

}  // namespace fw::url::detail
