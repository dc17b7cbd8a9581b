/*
 * Reduces an offered file name to a restricted form and derives the installer's kind from its
 * ending. Unwanted characters are dropped rather than refused; only a name with nothing left but
 * dots, or one still too long, is an error.
 */
#include "installer_name.h"

#include <array>
#include <utility>

namespace orvik::shell {
namespace {

constexpr std::size_t max_name_bytes = 128;

constexpr bool is_name_character(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

constexpr char ascii_lower(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is folded to lower case, so the suffix must already be lower case.
bool ends_with_ignoring_case(std::string_view text, std::string_view lower_suffix) noexcept {
  if (text.size() < lower_suffix.size()) return false;
  const std::string_view tail = text.substr(text.size() - lower_suffix.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (ascii_lower(tail[i]) != lower_suffix[i]) return false;
  }
  return true;
}

constexpr std::array<std::pair<std::string_view, InstallerKind>, 4> kinds{{
    {".exe", InstallerKind::windows_setup},
    {".msi", InstallerKind::windows_setup},
    {".appimage", InstallerKind::app_image},
    {".deb", InstallerKind::package},
}};

}  // namespace

std::expected<std::string, std::string> clean_installer_name(std::string_view offered) {
  // Both separators count on every platform: "a/b\setup.exe" gives "setup.exe". A trailing
  // separator leaves an empty base, which is refused below.
  const auto last_separator = offered.find_last_of("/\\");
  const std::string_view base =
      last_separator == std::string_view::npos ? offered : offered.substr(last_separator + 1);
  std::string name;
  for (const char c : base) {
    if (is_name_character(c)) name.push_back(c);
  }
  const auto first = name.find_first_not_of('.');
  if (first == std::string::npos) return std::unexpected(std::string("bad installer name"));
  // "..my app.deb." has become "..myapp.deb." by now; first is 2 and the last non-dot is at 10, so
  // 9 characters remain: "myapp.deb".
  name = name.substr(first, name.find_last_not_of('.') - first + 1);
  // Measured after cleaning, so dropped characters do not count.
  if (name.size() > max_name_bytes) return std::unexpected(std::string("bad installer name"));
  return name;
}

std::expected<InstallerKind, std::string> installer_kind_of(std::string_view name) {
  for (const auto& [ending, kind] : kinds) {
    if (ends_with_ignoring_case(name, ending)) return kind;
  }
  return std::unexpected(std::string("unsupported installer kind"));
}

}  // namespace orvik::shell
