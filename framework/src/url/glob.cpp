// Glob matching over a whole label: '*' matches any run of characters, none included; every
// other character matches only itself (case-sensitive).
#include "framework/url/glob.h"

#include <cstddef>

namespace fw::url {

bool Glob::matches(std::string_view text) const noexcept {
  const std::string_view pattern = pattern_;
  std::size_t p = 0;
  std::size_t t = 0;
  // Where to resume after the last '*': the pattern just past it, and the text it has eaten.
  std::size_t star = std::string_view::npos;
  std::size_t star_text = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_text = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // Let the last '*' eat one more character and try again from there.
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace fw::url
