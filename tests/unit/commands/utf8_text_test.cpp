/*
 * Checks the repair of ill-formed UTF-8 and the trimming of Unicode white space.
 */
#include "../../../src/main/commands/utf8_text.h"

#include <gtest/gtest.h>

namespace orvik::shell {
namespace {

TEST(Utf8Lossy, KeepsValidTextAndReplacesEachIllFormedPart) {
  struct Case {
    std::string_view bytes;
    std::string_view expected;
  };
  // A sequence cut short gives one replacement however many bytes it had, as with F0 9F 98. In ED
  // A0 80 the second byte cannot follow the first, so each of the three is replaced.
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

TEST(TrimUnicodeWhiteSpace, TrimsBothEndsOnly) {
  // U+3000 and U+00A0 take several bytes in UTF-8, so trimming has to go by character.
  EXPECT_EQ(trim_unicode_white_space("\u3000 a b\u00A0\n"), "a b");
  EXPECT_EQ(trim_unicode_white_space("\u0633"), "\u0633");
}

}  // namespace
}  // namespace orvik::shell
