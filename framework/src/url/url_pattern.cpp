// Compiling and matching the URL patterns of access tables.
#include "framework/url/url_pattern.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "code_points.h"

namespace fw::url {
namespace {

using Failure = std::unexpected<std::string>;

// Syntax of full URL patterns that this subset does not implement; refusing it keeps a pattern
// from silently meaning something else than its author wrote.
constexpr std::string_view kUnsupportedSyntax = ":(){}\\";

bool is_valid_protocol(std::string_view protocol) {
  if (protocol.empty() || !detail::is_alpha(static_cast<unsigned char>(protocol[0]))) return false;
  for (char c : protocol) {
    if (!detail::has_class(static_cast<unsigned char>(c), detail::kSchemeCode)) return false;
  }
  return true;
}

// The host as the URL parser serializes it, so that it compares equal to parsed URLs' hosts.
std::expected<std::string, std::string> canonical_hostname(std::string_view protocol,
                                                           std::string_view host) {
  // A '*' that gets this far is one that compile did not strip as a leading "*.", so "a.*.com" and
  // a lone "*" both fail here.
  if (host.empty() || host.find('*') != std::string_view::npos) {
    return Failure("invalid hostname in URL pattern");
  }
  // Parsing a throwaway URL built from the protocol and the host applies the parser's own host
  // rules, which is why compile validates the protocol before it calls this.
  const auto url = Url::parse(std::string(protocol) + "://" + std::string(host) + "/");
  if (!url || !url->host() || url->hostname().empty()) return Failure("invalid hostname in URL pattern");
  return std::string(url->hostname());
}

std::optional<std::uint16_t> default_port(std::string_view protocol) {
  if (protocol == "http" || protocol == "ws") return 80;
  if (protocol == "https" || protocol == "wss") return 443;
  if (protocol == "ftp") return 21;
  return std::nullopt;
}

std::expected<std::optional<std::uint16_t>, std::string> parse_port(std::string_view protocol,
                                                                    std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t port = 0;
  for (char c : digits) {
    if (!detail::is_digit(static_cast<unsigned char>(c))) return Failure("invalid port in URL pattern");
    port = port * 10 + static_cast<std::uint32_t>(c - '0');
    // Checking after each digit keeps the value at 65535 or less before the next multiplication,
    // so a long run of digits cannot overflow 32 bits. Leading zeros change nothing: "0080" gives
    // 80.
    if (port > 65535) return Failure("invalid port in URL pattern");
  }
  if (default_port(protocol) == port) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

bool uses_unsupported_syntax(std::string_view part) {
  return part.find_first_of(kUnsupportedSyntax) != std::string_view::npos;
}

}  // namespace

std::expected<UrlPattern, std::string> UrlPattern::compile(std::string_view text) {
  UrlPattern pattern;
  pattern.text_ = std::string(text);

  const std::size_t scheme_end = text.find("://");
  if (scheme_end == std::string_view::npos) return Failure("URL pattern has no protocol");
  std::string protocol(text.substr(0, scheme_end));
  if (!is_valid_protocol(protocol)) return Failure("invalid protocol in URL pattern");
  // default_port and matches compare the protocol exactly, so "HTTPS" has to become "https" before
  // either of them uses it.
  for (char& c : protocol) c = detail::to_lower(c);

  std::string_view rest = text.substr(scheme_end + 3);
  const std::size_t authority_end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authority_end);
  rest = authority_end == std::string_view::npos ? std::string_view{} : rest.substr(authority_end);
  if (authority.find('@') != std::string_view::npos) {
    return Failure("credentials are not supported in URL patterns");
  }

  // IPv6 hosts keep their ':' inside brackets.
  const std::size_t host_end = authority.starts_with('[') ? authority.find(']') : 0;
  if (host_end == std::string_view::npos) return Failure("invalid hostname in URL pattern");
  // Starting at the closing bracket skips the colons of the address: in "[::1]:8080" the search
  // begins at index 4 and finds the colon at 5. Without a bracket it begins at 0.
  const std::size_t colon = authority.find(':', host_end);
  const std::string_view host = authority.substr(0, colon);
  const std::string_view port_text =
      colon == std::string_view::npos ? std::string_view{} : authority.substr(colon + 1);

  if (host.starts_with("*.")) {
    pattern.wildcard_host_ = true;
    auto suffix = canonical_hostname(protocol, host.substr(2));
    if (!suffix) return Failure(suffix.error());
    pattern.hostname_ = std::move(*suffix);
  } else {
    auto exact = canonical_hostname(protocol, host);
    if (!exact) return Failure(exact.error());
    pattern.hostname_ = std::move(*exact);
  }
  auto port = parse_port(protocol, port_text);
  if (!port) return Failure(port.error());
  pattern.port_ = *port;
  pattern.protocol_ = std::move(protocol);

  // The fragment is cut off before the query is looked for, because a '?' after the '#' belongs to
  // the fragment: "/a?b#c?d" yields pathname "/a", search "b" and hash "c?d".
  const std::size_t hash_at = rest.find('#');
  const std::string_view hash = hash_at == std::string_view::npos ? std::string_view{} : rest.substr(hash_at + 1);
  rest = rest.substr(0, hash_at);
  const std::size_t search_at = rest.find('?');
  const std::string_view search = search_at == std::string_view::npos ? std::string_view{} : rest.substr(search_at + 1);
  const std::string_view pathname = rest.substr(0, search_at);
  if (uses_unsupported_syntax(pathname) || uses_unsupported_syntax(search) ||
      uses_unsupported_syntax(hash)) {
    return Failure("unsupported syntax in URL pattern");
  }
  if (!pathname.empty() && pathname != "/") pattern.pathname_ = Glob(std::string(pathname));
  if (!search.empty()) pattern.search_ = Glob(std::string(search));
  if (!hash.empty()) pattern.hash_ = Glob(std::string(hash));
  return pattern;
}

bool UrlPattern::matches(const Url& url) const noexcept {
  if (url.scheme() != protocol_) return false;
  const std::string_view host = url.hostname();
  // For the suffix "example.com" (11 characters) a host needs at least 13, as "a.example.com" has.
  // Testing the size first also keeps the index subtraction from wrapping below zero. The dot test
  // turns away "badexample.com".
  if (wildcard_host_) {
    // At least one label before the suffix, so the bare suffix itself never matches.
    if (host.size() < hostname_.size() + 2 || !host.ends_with(hostname_) ||
        host[host.size() - hostname_.size() - 1] != '.') {
      return false;
    }
  } else if (host != hostname_) {
    return false;
  }
  // Both sides are optional, so a pattern without a port matches only URLs whose port() is empty
  // too, not URLs with arbitrary ports.
  if (url.port() != port_) return false;
  return pathname_.matches(url.pathname()) &&
         search_.matches(url.query().value_or(std::string_view{})) &&
         hash_.matches(url.fragment().value_or(std::string_view{}));
}

}  // namespace fw::url
