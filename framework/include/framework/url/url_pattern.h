// The subset of URL Pattern constructor strings that access tables use:
// "scheme://host" or "scheme://*.suffix", optionally with ":port", a path, a query and a fragment,
// where '*' in the path, query and fragment stands for any run of characters.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "framework/url/glob.h"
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
  UrlPattern() = default;

  std::string text_;
  std::string protocol_;
  std::string hostname_;       // exact host, or the suffix after "*." when wildcard_host_
  bool wildcard_host_ = false; // "*.suffix": any depth of subdomain, never the bare suffix
  std::optional<std::uint16_t> port_;  // absent: only URLs without a port (or with the default)
  Glob pathname_{"*"};
  Glob search_{"*"};
  Glob hash_{"*"};
};

}  // namespace fw::url
