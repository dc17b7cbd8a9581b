// The title and boot language that the locale variables choose.
#include <gtest/gtest.h>

#include "main/locale_choice.h"
#include "main/product_titles.h"

namespace orvik::shell {
namespace {

using Var = std::optional<std::string>;
const Var unset = std::nullopt;

struct TitleCase {
  Var language, lc_all, lc_messages, lang;
  bool persian;
};

TEST(WindowTitle, FollowsTheLocaleAndLanguageList) {
  const TitleCase cases[] = {
      {unset, unset, unset, "fa_IR.UTF-8", true},
      {unset, unset, unset, "FA", true},
      {unset, unset, unset, "fa-AF", true},
      {unset, unset, unset, "pes", true},
      {unset, unset, unset, "prs_AF", true},
      {unset, unset, unset, " fa_IR ", true},
      {unset, unset, unset, "fax", false},
      {unset, unset, unset, "f", false},
      {unset, unset, unset, "en_US.UTF-8", false},
      // The C locale decides before LANGUAGE is read.
      {"fa", "C", unset, unset, false},
      {"fa", "POSIX", unset, "fa_IR", false},
      {"fa", "C.UTF-8", unset, unset, false},
      {"fa", unset, unset, unset, false},
      {"fa", unset, unset, "", false},
      // LANGUAGE's first non-blank entry is tested in place of the locale.
      {"fa:en", unset, unset, "en_US.UTF-8", true},
      {"en:fa", unset, unset, "fa_IR.UTF-8", false},
      {" : ", unset, unset, "fa_IR.UTF-8", true},
      {"::\u00a0fa", unset, unset, "en_US", true},
      {"", unset, unset, "fa_IR.UTF-8", true},
      // Blank variables are skipped; the first present one decides.
      {unset, "  \t", unset, "fa_IR.UTF-8", true},
      {unset, "en_US", unset, "fa_IR.UTF-8", false},
      {unset, unset, "fa_IR", "en_US", true},
      {unset, unset, unset, "c", false},
  };
  for (const auto& c : cases) {
    const LocaleVars vars{c.language, c.lc_all, c.lc_messages, c.lang};
    EXPECT_EQ(title_for_locale(vars), c.persian ? persian_title : english_title)
        << "LANGUAGE=" << c.language.value_or("<unset>") << " LC_ALL=" << c.lc_all.value_or("<unset>")
        << " LC_MESSAGES=" << c.lc_messages.value_or("<unset>") << " LANG=" << c.lang.value_or("<unset>");
  }
}

TEST(WindowTitle, PersianTitleIsSeventeenBytesOfPersianScript) {
  EXPECT_EQ(persian_title.size(), 17u);
  EXPECT_EQ(english_title, "Lumeno");
}

TEST(WindowTitle, ReadsTheEnvironment) {
  ::setenv("LANGUAGE", "en", 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "fa_IR.UTF-8", 1);
  EXPECT_EQ(window_title_for_locale(), english_title);
  ::setenv("LANGUAGE", "fa", 1);
  EXPECT_EQ(window_title_for_locale(), persian_title);
  // Not UTF-8 reads as absent.
  ::setenv("LANG", "fa_IR\xff", 1);
  EXPECT_EQ(window_title_for_locale(), english_title);
}

TEST(PersianLocale, LanguagePartDecides) {
  const std::pair<std::string_view, bool> cases[] = {
      {"fa", true},       {" fa\n", true},    {"FA_ir", true},   {"fa@latin", true},
      {"fa.UTF-8", true}, {"fas-IR", true},   {"per", true},     {"PeS", true},
      {"prs", true},      {"", false},        {"   ", false},    {"f", false},
      {"fax", false},     {"afa", false},     {"_fa", false},    {"farsi", false},
      {"\xef\xbd\x86\xef\xbd\x81", false},  // full-width letters are not folded
  };
  for (const auto& [value, persian] : cases) {
    EXPECT_EQ(is_persian_locale(value), persian) << '"' << value << '"';
  }
}

struct BootCase {
  Var lc_all, lc_messages, lang;
  std::string_view expected;
};

TEST(BootLanguage, FirstTwoLetterLanguageOfTheLocaleVariables) {
  const BootCase cases[] = {
      {unset, unset, "fa_IR.UTF-8", "fa"},
      {"de_DE.UTF-8", unset, "fa_IR.UTF-8", "de"},
      {unset, "pt-BR", "fa_IR", "pt"},
      {unset, unset, "EN_us", "en"},
      {unset, unset, "sr@latin", "sr"},
      {unset, unset, "C", ""},
      {unset, unset, "C.UTF-8", ""},
      {unset, unset, "fas", ""},
      {"fas_IR", unset, "en_US", "en"},
      {unset, unset, " fa", ""},  // no trimming here
      {"", unset, "fa", "fa"},
      {unset, unset, "\xc3\x89S", ""},  // lower-cased it is three bytes
      {unset, unset, "", ""},
      {unset, unset, unset, ""},
  };
  for (const auto& c : cases) {
    const LocaleVars vars{std::nullopt, c.lc_all, c.lc_messages, c.lang};
    EXPECT_EQ(boot_language_for(vars), c.expected)
        << "LC_ALL=" << c.lc_all.value_or("<unset>") << " LC_MESSAGES=" << c.lc_messages.value_or("<unset>")
        << " LANG=" << c.lang.value_or("<unset>");
  }
}

TEST(BootLanguage, IgnoresLanguageList) {
  const LocaleVars vars{"de", std::nullopt, std::nullopt, "fa_IR"};
  EXPECT_EQ(boot_language_for(vars), "fa");
}

}  // namespace
}  // namespace orvik::shell
