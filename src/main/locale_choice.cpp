/*
 * Reads the locale variables into one LocaleVars and derives two separate answers from it: the
 * window title and the boot language. The title takes the first non-blank locale variable, lets
 * LANGUAGE override it unless it is a C locale, and tests the result for Persian. The boot
 * language ignores LANGUAGE and moves on to the next variable when one yields no two-byte code.
 */
#include "locale_choice.h"

#include <array>

#include "product_titles.h"
#include "framework/text/utf8.h"
#include "unicode_text.h"

namespace orvik::shell {
namespace {

// The language part of a locale name or tag: everything before the first of `separators`.
std::string_view language_part(std::string_view value, std::string_view separators) {
  // Without a separator find_first_of gives npos, and substr then returns the whole value.
  return value.substr(0, value.find_first_of(separators));
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The returned view points into the caller's strings, so these must outlive it.
std::optional<std::string_view> first_nonblank(std::initializer_list<const std::optional<std::string>*> vars) {
  for (const auto* var : vars) {
    if (!var->has_value()) continue;
    const auto trimmed = fw::text::trim_unicode_white_space(**var);
    if (!trimmed.empty()) return trimmed;
  }
  return std::nullopt;
}

bool is_c_locale(std::string_view locale) {
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// The first non-blank entry of the colon-separated LANGUAGE list.
std::optional<std::string_view> first_language_entry(const std::optional<std::string>& language) {
  if (!language) return std::nullopt;
  std::string_view rest = *language;
  while (true) {
    const auto colon = rest.find(':');
    const auto entry = fw::text::trim_unicode_white_space(rest.substr(0, colon));
    if (!entry.empty()) return entry;
    if (colon == std::string_view::npos) return std::nullopt;
    // Drops the entry and its colon, so ":fa:en" first gives an empty entry, then "fa".
    rest.remove_prefix(colon + 1);
  }
}

}  // namespace

LocaleVars read_locale_vars() {
  return {env_text("LANGUAGE"), env_text("LC_ALL"), env_text("LC_MESSAGES"), env_text("LANG")};
}

bool is_persian_locale(std::string_view value) {
  const auto trimmed = fw::text::trim_unicode_white_space(value);
  if (trimmed.empty()) return false;
  const std::string language = ascii_lower(language_part(trimmed, "-.@_"));
  static constexpr std::array<std::string_view, 5> persian = {"fa", "fas", "per", "pes", "prs"};
  // The whole language part must match: "fa_IR.UTF-8" gives "fa" and passes, while "fan" does not.
  for (const auto code : persian) {
    if (language == code) return true;
  }
  return false;
}

std::string_view title_for_locale(const LocaleVars& vars) {
  const auto locale = first_nonblank({&vars.lc_all, &vars.lc_messages, &vars.lang});
  if (!locale || is_c_locale(*locale)) return english_title;
  // Just one LANGUAGE entry is tested: "en:fa" gives the English title even with LANG=fa_IR.
  const auto tested = first_language_entry(vars.language).value_or(*locale);
  return is_persian_locale(tested) ? persian_title : english_title;
}

std::string window_title_for_locale() { return std::string(title_for_locale(read_locale_vars())); }

std::string boot_language_for(const LocaleVars& vars) {
  for (const auto* var : {&vars.lc_all, &vars.lc_messages, &vars.lang}) {
    // The value is not trimmed here. LC_ALL=C.UTF-8 yields "c", one byte, so LANG=de_DE.UTF-8
    // still supplies "de".
    if (!var->has_value()) continue;
    std::string language = to_unicode_lower(language_part(**var, "_.-@"));
    if (language.size() == 2) return language;
  }
  return {};
}

std::string boot_language() { return boot_language_for(read_locale_vars()); }

}  // namespace orvik::shell
