// The subset of URL Pattern constructor strings that access tables use:
// "scheme://host" or "scheme://*.suffix", optionally with ":port" and a path.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "framework/url/url.h"

namespace fw::url {

class UrlPattern {
 public:
  // Compiles a constructor string. A path that is absent, empty or "/" and a query or
  // fragment that is absent or empty become "*". Errors are short texts.
  [[nodiscard]] static std::expected<UrlPattern, std::string> compile(std::string_view text);

  // True when `url` matches every component. Allocation-free.
  [[nodiscard]] bool matches(const Url& url) const noexcept;

  [[nodiscard]] const std::string& text() const noexcept { return text_; }

 private:
  std::string text_;
  std::string protocol_;
  std::string hostname_;       // exact host, or the suffix after "*." when wildcard_
  bool wildcard_host_ = false; // "*.suffix": any depth of subdomain, never the bare suffix
  std::string port_;           // "" = only URLs without an explicit port
  std::string pathname_;       // "*" = any
  bool any_pathname_ = true;
};

}  // namespace fw::url
