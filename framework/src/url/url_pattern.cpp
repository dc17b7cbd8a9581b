// Placeholder until the matcher lands.
#include "framework/url/url_pattern.h"

namespace fw::url {

std::expected<UrlPattern, std::string> UrlPattern::compile(std::string_view text) {
  UrlPattern pattern;
  pattern.text_ = std::string(text);
  return pattern;
}

bool UrlPattern::matches(const Url&) const noexcept { return false; }

}  // namespace fw::url
