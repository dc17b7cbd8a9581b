#include "url/sanitize_next_path.h"

#include "framework/text/utf8.h"

namespace orvik::signin {
namespace {

// NOTE: browsers treat "\" as "/" in https addresses and drop tabs and line breaks, so
// "/\host" or "/<tab>/host" reaches them as "//host", another site. Such characters in the
// leading run of slashes count as slashes; further in, everything is kept.
constexpr bool is_leading_slash(char c) noexcept {
  return c == '/' || c == '\\' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string sanitize_next_path(std::string_view requested) {
  std::string_view text = fw::text::trim_unicode_white_space(requested);
  if (const auto separator = text.find("://"); separator != std::string_view::npos) {
    text.remove_prefix(separator + 3);
  }
  const auto start = text.find_first_of("/?#");
  if (start == std::string_view::npos) return "/";
  text.remove_prefix(start);
  if (text.front() != '/') return "/" + std::string(text);
  // A path that begins with two slashes would name another host to the browser.
  std::size_t run = 0;
  while (run < text.size() && is_leading_slash(text[run])) ++run;
  return "/" + std::string(text.substr(run));
}

}  // namespace orvik::signin
