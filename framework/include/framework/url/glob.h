// Glob patterns over whole labels: '*' is any run of characters (none too), case-sensitive.
#pragma once

#include <string>
#include <string_view>

namespace fw::url {

class Glob {
 public:
  explicit Glob(std::string pattern) : pattern_(std::move(pattern)) {}
  [[nodiscard]] bool matches(std::string_view text) const noexcept;
  [[nodiscard]] const std::string& pattern() const noexcept { return pattern_; }

 private:
  std::string pattern_;
};

}  // namespace fw::url
