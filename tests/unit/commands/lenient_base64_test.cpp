/*
 * Feeds base64 text to decode_lenient_base64 and compares the bytes it appends with those
 * expected. Covered are the characters it skips, the ones it refuses, what padding does, and the
 * state of the output after a refusal.
 */
#include "../../../src/main/commands/lenient_base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvik::shell {
namespace {

// Turns a refusal into nullopt, so that it cannot be confused with a successful decode to no
// bytes.
std::optional<std::string> decode(std::string_view text) {
  std::vector<unsigned char> out;
  if (!decode_lenient_base64(text, out)) return std::nullopt;
  return std::string(out.begin(), out.end());
}

struct Case {
  std::string_view text;
  std::optional<std::string> bytes;  // nullopt: "bad base64"
};

// Space, tab, CR and LF are skipped, but vertical tab and form feed are refused. The first '='
// ends the data, so '-' and '_' pass after it and fail before it.
TEST(LenientBase64, DecodesAsTheChunkRulesSay) {
  const Case cases[] = {
      {"aGVsbG8=", "hello"},
      {"aGVs bG8=\n", "hello"},
      {"\taG\r\nVsbG8", "hello"},
      {"aGVsbG8=more letters and -_ junk", "hello"},
      {"aGVsbG8-", std::nullopt},
      {"aGVsbG8_", std::nullopt},
      {"aGVs\vbG8=", std::nullopt},
      {"aGVs\fbG8=", std::nullopt},
      {"", ""},
      {"=", ""},
      {"Q", ""},    // a lone trailing character yields nothing
      {"QQ", "A"},  // no padding needed
      {"QUJD", "ABC"},
      {"+/+/", "\xFB\xFF\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.bytes) << c.text;
}

TEST(LenientBase64, FastAndSlowPathsAgreeAcrossWhiteSpacePositions) {
  // The same bytes with white space at every offset must decode alike.
  const std::string clean = "TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu";
  // The bound is inclusive so that white space after the last character is tried too: 36
  // characters give 37 positions.
  for (std::size_t at = 0; at <= clean.size(); ++at) {
    std::string spaced = clean;
    spaced.insert(at, " \n");
    EXPECT_EQ(decode(spaced), "Many hands make light work.") << at;
  }
}

TEST(LenientBase64, ARefusedChunkLeavesTheOutputAsItWas) {
  std::vector<unsigned char> out{'x'};
  ASSERT_TRUE(decode_lenient_base64("aGk=", out));
  // The refused '-' follows fifteen valid characters, so bytes decoded ahead of it must not remain
  // in the output.
  EXPECT_FALSE(decode_lenient_base64("aGVsbG8gd29ybGQ-", out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "xhi");
}

}  // namespace
}  // namespace orvik::shell
