#include "url/sanitize_next_path.h"

#include "utf8_text.h"

namespace orvik::signin {

std::string sanitize_next_path(std::string_view requested) {
  std::string_view text = trim_unicode_whitespace(requested);
  if (const auto separator = text.find("://"); separator != std::string_view::npos) {
    text.remove_prefix(separator + 3);
  }
  const auto start = text.find_first_of("/?#");
  if (start == std::string_view::npos) return "/";
  std::string path = text[start] == '/' ? std::string(text.substr(start))
                                        : "/" + std::string(text.substr(start));
  // A path that begins with "//" would name another host to the browser.
  const auto slashes = path.find_first_not_of('/');
  const auto extra = (slashes == std::string::npos ? path.size() : slashes) - 1;
  path.erase(0, extra);
  return path.empty() ? "/" : path;
}

}  // namespace orvik::signin
