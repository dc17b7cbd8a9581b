// Placeholder until the parser lands: every input fails to parse.
#include "framework/url/url.h"

namespace fw::url {

std::expected<Url, ParseError> Url::parse(std::string_view, const Url*) {
  return std::unexpected(ParseError::invalid);
}
std::expected<Url, ParseError> Url::parse(std::string_view input, std::string_view base) {
  auto parsed_base = parse(base);
  if (!parsed_base) return std::unexpected(parsed_base.error());
  return parse(input, &*parsed_base);
}
std::string_view Url::scheme() const noexcept { return {}; }
std::string_view Url::username() const noexcept { return {}; }
std::string_view Url::password() const noexcept { return {}; }
std::optional<std::string_view> Url::host() const noexcept { return std::nullopt; }
std::string_view Url::hostname() const noexcept { return {}; }
std::optional<std::uint16_t> Url::port() const noexcept { return port_; }
std::string_view Url::pathname() const noexcept { return {}; }
bool Url::has_opaque_path() const noexcept { return opaque_path_; }
std::optional<std::string_view> Url::query() const noexcept { return std::nullopt; }
std::optional<std::string_view> Url::fragment() const noexcept { return std::nullopt; }
std::string_view Url::search() const noexcept { return {}; }
std::string_view Url::hash() const noexcept { return {}; }
bool Url::is_special() const noexcept { return false; }
std::string Url::origin() const { return "null"; }
void Url::set_query(std::optional<std::string_view>) {}
std::string percent_encode(std::string_view input, EncodeSet) { return std::string(input); }

}  // namespace fw::url
