// The UTF-8 rules that the switch, the marker, the return path, the locale rules and the
// commands all rest on.
#include "framework/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace fw::text {
namespace {

struct TrimCase {
  std::string_view name;
  std::string_view text;
  std::string_view trimmed;
};

class TrimUnicodeWhiteSpace : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimUnicodeWhiteSpace, RemovesWhiteSpaceOnlyAtTheEnds) {
  EXPECT_EQ(trim_unicode_white_space(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimUnicodeWhiteSpace,
    testing::Values(TrimCase{"ascii_blanks", "  a b  ", "a b"},
                    TrimCase{"controls", "\t\n\v\f\r0\r\n", "0"},
                    TrimCase{"no_break_and_ideographic", "\u00A0x\u3000", "x"},
                    TrimCase{"ideographic_inside_kept", "\u3000 a b\u00A0\n", "a b"},
                    TrimCase{"line_separator_and_math_space", "\u2028x\u205F", "x"},
                    TrimCase{"next_line", "\u0085x\u1680", "x"},
                    TrimCase{"zero_width_space_is_not_white", "\u200Bx", "\u200Bx"},
                    TrimCase{"arabic_letter_kept", "\u0633", "\u0633"},
                    TrimCase{"only_white", " \u2003\t", ""},
                    TrimCase{"empty", "", ""},
                    TrimCase{"lone_continuation_byte_is_kept", "x\xA0", "x\xA0"},
                    TrimCase{"cut_sequence_is_kept", " x\xC2", "x\xC2"},
                    TrimCase{"invalid_byte_stops_trimming", " \xFF ", "\xFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Validity, RefusesWhatIsNotUtf8) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("/home/\xC3\xA9l\xC3\xA8ve \xF0\x9F\x99\x82"));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong "/"
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(is_valid_utf8("ab\xE2\x82"));        // cut short
  EXPECT_FALSE(is_valid_utf8("\x80"));
}

TEST(Utf8Blank, OnlyWhiteSpaceIsBlank) {
  EXPECT_TRUE(is_blank(""));
  EXPECT_TRUE(is_blank(" \u3000\t"));
  EXPECT_FALSE(is_blank(" a "));
  EXPECT_FALSE(is_blank("\xFF"));
}

TEST(Utf8Lossy, KeepsValidTextAndReplacesEachIllFormedPart) {
  struct Case {
    std::string_view bytes;
    std::string_view expected;
  };
  const Case cases[] = {
      {"/tmp/orvik-update/a.deb", "/tmp/orvik-update/a.deb"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFFz", "a\xEF\xBF\xBDz"},
      {"a\xE2\x82z", "a\xEF\xBF\xBDz"},          // truncated sequence: one replacement
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong: each byte
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"end\xF0\x9F\x98", "end\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_lossy(c.bytes), c.expected);
}

TEST(Utf8FirstScalars, CutsAtScalarBoundaries) {
  EXPECT_EQ(first_scalars("abc", 2), "ab");
  EXPECT_EQ(first_scalars("\u0633\u0644\u0627\u0645", 2), "\u0633\u0644");
  EXPECT_EQ(first_scalars("\xF0\x9F\x99\x82x", 1), "\xF0\x9F\x99\x82");
  EXPECT_EQ(first_scalars("ab", 5), "ab");
  EXPECT_EQ(first_scalars("ab", 0), "");
}

}  // namespace
}  // namespace fw::text
