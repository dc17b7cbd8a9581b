// UTF-8 checking and white-space trimming, which the switch, the marker and the return path
// all rest on.
#include <gtest/gtest.h>

#include <string_view>

#include "support/case_name.h"
#include "utf8_text.h"

namespace orvik::signin {
namespace {

using test::PrintTo;

struct TrimCase {
  std::string_view name;
  std::string_view text;
  std::string_view trimmed;
};

class TrimUnicodeWhitespace : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimUnicodeWhitespace, RemovesWhiteSpaceOnlyAtTheEnds) {
  EXPECT_EQ(trim_unicode_whitespace(GetParam().text), GetParam().trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimUnicodeWhitespace,
    testing::Values(TrimCase{"ascii_blanks", "  a b  ", "a b"},
                    TrimCase{"controls", "\t\n\v\f\r0\r\n", "0"},
                    TrimCase{"no_break_and_ideographic", "\u00A0x\u3000", "x"},
                    TrimCase{"line_separator_and_math_space", "\u2028x\u205F", "x"},
                    TrimCase{"next_line", "\u0085x\u1680", "x"},
                    TrimCase{"zero_width_space_is_not_white", "\u200Bx", "\u200Bx"},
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

}  // namespace
}  // namespace orvik::signin
