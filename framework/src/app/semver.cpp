/*
 * Parses text of the form major.minor.patch, with optional pre-release and build parts, into a
 * SemVer and writes it back as text. SemVer::parse cuts the text from the right, build part first
 * and pre-release next, so that what remains must be exactly three numbers. The helpers check each
 * part and return an error text, which parse hands on unchanged.
 */
#include "framework/app/semver.h"

#include <charconv>

namespace fw {
namespace {

// A dot yields a part on both sides, so "1..2" gives "1", "" and "2", and empty text gives one
// empty part. The callers need this to notice missing pieces.
std::vector<std::string> split_dots(std::string_view text) {
  std::vector<std::string> parts;
  while (true) {
    const auto dot = text.find('.');
    parts.emplace_back(text.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

bool is_identifier_char(char c) noexcept {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view text) noexcept {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // Empty text is no number, so parse_number refuses the middle of "1..3".
  return !text.empty();
}

std::expected<std::uint64_t, std::string> parse_number(std::string_view text, const char* what) {
  if (!all_digits(text)) return std::unexpected(std::string("invalid ") + what + " version number");
  if (text.size() > 1 && text.front() == '0')
    return std::unexpected(std::string("leading zero in ") + what + " version number");
  std::uint64_t value = 0;
  // from_chars reports an overflow: 18446744073709551615 still fits, one more is refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    return std::unexpected(std::string(what) + " version number is too large");
  return value;
}

std::expected<std::vector<std::string>, std::string> parse_identifiers(std::string_view text,
                                                                       bool numeric_rules) {
  auto parts = split_dots(text);
  for (const auto& part : parts) {
    if (part.empty()) return std::unexpected(std::string("empty identifier in version"));
    for (char c : part)
      if (!is_identifier_char(c)) return std::unexpected(std::string("invalid character in version"));
    // Only wholly numeric identifiers are held to this: "rc.01" fails, "rc.0" and "rc.0a" pass.
    // Build parts are parsed without the rule, so "+001" is accepted.
    if (numeric_rules && part.size() > 1 && part.front() == '0' && all_digits(part))
      return std::unexpected(std::string("leading zero in pre-release identifier"));
  }
  return parts;
}

std::string join_dots(const std::vector<std::string>& parts) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += '.';
    text += part;
  }
  return text;
}

}  // namespace

std::expected<SemVer, std::string> SemVer::parse(std::string_view text) {
  SemVer version;
  // The build part may contain dashes, so it goes first: in "1.0.0+a-b" a search for the dash
  // would otherwise find a pre-release "b".
  const auto plus = text.find('+');
  if (plus != std::string_view::npos) {
    auto build = parse_identifiers(text.substr(plus + 1), false);
    if (!build) return std::unexpected(build.error());
    version.build = std::move(*build);
    text = text.substr(0, plus);
  }
  // The first dash ends the numbers; later ones belong to the identifiers, as in "1.0.0-x-y".
  const auto dash = text.find('-');
  if (dash != std::string_view::npos) {
    auto pre = parse_identifiers(text.substr(dash + 1), true);
    if (!pre) return std::unexpected(pre.error());
    version.pre = std::move(*pre);
    text = text.substr(0, dash);
  }
  const auto core = split_dots(text);
  if (core.size() != 3) return std::unexpected(std::string("expected major.minor.patch"));
  auto major = parse_number(core[0], "major");
  if (!major) return std::unexpected(major.error());
  auto minor = parse_number(core[1], "minor");
  if (!minor) return std::unexpected(minor.error());
  auto patch = parse_number(core[2], "patch");
  if (!patch) return std::unexpected(patch.error());
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::string SemVer::to_string() const {
  std::string text =
      std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
  if (!pre.empty()) text += '-' + join_dots(pre);
  if (!build.empty()) text += '+' + join_dots(build);
  return text;
}

}  // namespace fw
