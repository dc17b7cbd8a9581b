// What the locale decides at start: the main window's title and the page's boot language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvik::shell {

// The locale variables as UTF-8 texts (absent when unset or not valid UTF-8), untrimmed.
struct LocaleVars {
  std::optional<std::string> language;  // LANGUAGE
  std::optional<std::string> lc_all;
  std::optional<std::string> lc_messages;
  std::optional<std::string> lang;
};

[[nodiscard]] LocaleVars read_locale_vars();

// True for a language tag or locale name whose language is Persian (fa, fas, per, pes, prs).
[[nodiscard]] bool is_persian_locale(std::string_view value);

// The Persian title for a Persian locale, else the English one. The C and POSIX locales are
// English whatever LANGUAGE says.
[[nodiscard]] std::string_view title_for_locale(const LocaleVars& vars);
[[nodiscard]] std::string window_title_for_locale();

// The first two-letter language of LC_ALL, LC_MESSAGES, LANG (in that order), lower-cased;
// "" when none has one. LANGUAGE plays no part.
[[nodiscard]] std::string boot_language_for(const LocaleVars& vars);
[[nodiscard]] std::string boot_language();

}  // namespace orvik::shell
