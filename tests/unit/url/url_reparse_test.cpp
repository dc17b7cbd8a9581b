// Every serialized URL parses again to itself: the inputs of the web-platform vectors, and hosts
// built from the pieces where IDNA mapping, Punycode and validation meet.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "framework/url/url.h"
#include "url_cases.h"

namespace {

using fw::url::Url;

// Empty when `input` fails or its serialization parses again to the same href.
std::string reparse_mismatch(std::string_view input, const Url* base) {
  const auto url = Url::parse(input, base);
  if (!url) return {};
  const auto again = Url::parse(url->href());
  if (!again) return url->href() + " does not parse again";
  if (again->href() != url->href()) return url->href() + " parses again as " + again->href();
  return {};
}

TEST(UrlReparse, EveryVectorInputThatParses) {
  std::string error;
  const auto cases = url_check::load_cases(ORVIK_SOURCE_DIR "/tests/data/urltestdata-part.json", error);
  ASSERT_EQ(error, "");
  for (const auto& c : cases) {
    std::optional<Url> base;
    if (c.base) {
      auto parsed = Url::parse(*c.base);
      if (!parsed) continue;
      base = std::move(*parsed);
    }
    EXPECT_EQ(reparse_mismatch(c.input, base ? &*base : nullptr), "") << url_check::describe(c);
  }
}

TEST(UrlReparse, GeneratedInternationalHosts) {
  // Soft hyphen and zero-width space map to nothing, fullwidth letters to ASCII, the ideographic
  // full stop to a dot; joiners, combining marks and right-to-left letters bring the validity
  // rules in; the ASCII pieces spell Punycode labels, valid and not.
  const std::string_view pieces[] = {
      "a", "B", "x", "n", "xn--", "XN--", "-", "--", ".", "1", "0x", "1ug", "n3h", "ab-j1t", "ida",
      "\xC2\xAD", "\xE2\x80\x8B", "\xE2\x80\x8C", "\xE2\x80\x8D", "\xEF\xBD\x98", "\xEF\xBD\x8E",
      "\xE3\x80\x82", "\xC3\xA9", "\xC3\x9F", "\xCC\x81", "\xC2\xBD", "\xE2\x98\x83", "\xD8\xA7",
      "\xD7\x90", "\xE0\xA5\x8D", "%e2%98%83", "%C2%AD", "%41", "%", "~", "_"};
  std::mt19937 random(20260101);
  for (int round = 0; round < 40000; ++round) {
    std::string input = round % 2 == 0 ? "http://" : "wss://";
    const int count = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i) input += pieces[random() % std::size(pieces)];
    input += "/";
    EXPECT_EQ(reparse_mismatch(input, nullptr), "") << "input " << input;
  }
}

}  // namespace
