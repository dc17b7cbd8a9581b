/*
 * Checks how a page's speech request becomes a command line: the rate and language are converted,
 * then speech_arguments places them ahead of the text. Separately, spoken_part strips and shortens
 * the text, and is_blank_speech tells whether anything is left to say.
 */
#include "../../../src/main/commands/speech_arguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace orvik::shell {
namespace {

using ::testing::ElementsAre;

struct RateCase {
  float rate;
  const char* expected;
};

// A rate of 1 maps to 0 and each whole step to 100, so 1.5 gives 50. Results are held between -90
// and 100: 0.05 would give -95 and becomes -90. A fraction is not simply cut off, as 0.125 gives
// -87.5 and is expected as -88.
TEST(SpeechRate, MapsThePageRateOntoTheProgramScale) {
  const RateCase cases[] = {
      {1.0f, "0"},   {0.5f, "-50"},  {2.0f, "100"},   {3.0f, "100"},
      {0.1f, "-90"}, {0.05f, "-90"}, {0.125f, "-88"}, {0.555f, "-45"},
      {1.005f, "0"}, {1.5f, "50"},   {-4.0f, "-90"},  {1e30f, "100"},
      // What the argument reader makes of a number beyond the float range.
      {std::numeric_limits<float>::infinity(), "100"}, {-std::numeric_limits<float>::infinity(), "-90"},
  };
  // Infinity and 1e30 have to be limited while still floating point, because converting them to an
  // integer is undefined.
  for (const auto& c : cases) EXPECT_EQ(speech_rate_text(c.rate), c.expected) << c.rate;
}

struct LangCase {
  const char* lang;
  const char* expected;
};

// Either '-' or '_' ends the language, whichever comes first; a leading one leaves an empty
// string.
TEST(SpeechLanguage, KeepsThePartBeforeTheFirstSeparator) {
  const LangCase cases[] = {
      {"fa-IR", "fa"}, {"en_US", "en"}, {"de", "de"},         {"", ""},
      {"-x", ""},      {"_x", ""},      {"zh-Hant_TW", "zh"},
  };
  for (const auto& c : cases) EXPECT_EQ(speech_language(c.lang), c.expected) << c.lang;
}

TEST(SpeechArguments, RateLanguageMarkerThenTheTextUntouched) {
  EXPECT_THAT(speech_arguments(1.0f, "fa-IR", "  salaam"),
              ElementsAre("-r", "0", "-l", "fa", "--", "  salaam"));
}

TEST(SpeechArguments, NoLanguageGivenMeansNoLanguageOption) {
  EXPECT_THAT(speech_arguments(0.5f, std::nullopt, "hi"), ElementsAre("-r", "-50", "--", "hi"));
}

// nullopt leaves out "-l" altogether, whereas an empty string keeps the option and its argument.
TEST(SpeechArguments, AnEmptyLanguageIsStillPassedAsAnEmptyArgument) {
  EXPECT_THAT(speech_arguments(1.0f, "", "hi"), ElementsAre("-r", "0", "-l", "", "--", "hi"));
}

TEST(SpeechArguments, ATextThatLooksLikeAnOptionComesAfterTheMarker) {
  EXPECT_THAT(speech_arguments(1.0f, std::nullopt, "-C --help"),
              ElementsAre("-r", "0", "--", "-C --help"));
}

// 450 two-byte letters are 900 bytes, and the 400 kept are 800. A cut by bytes would keep only 200
// of them.
TEST(SpokenPart, CutsAtFourHundredScalarValuesNotBytes) {
  std::string persian;
  for (int i = 0; i < 450; ++i) persian += "\u0633";  // two bytes each
  const auto spoken = spoken_part(persian);
  EXPECT_EQ(spoken.size(), 800u);
  EXPECT_EQ(spoken, persian.substr(0, 800));

  const std::string ascii(450, 'a');
  EXPECT_EQ(spoken_part(ascii), std::string(400, 'a'));
  EXPECT_EQ(spoken_part("short"), "short");
}

TEST(SpokenPart, NeverSplitsAFourByteCharacter) {
  std::string text(399, 'a');
  text += "\U0001F600";
  text += "tail";
  // The 399 letters and the emoji make exactly 400 scalar values in 403 bytes, so only "tail" is
  // dropped.
  EXPECT_EQ(spoken_part(text), std::string(399, 'a') + "\U0001F600");
}

TEST(SpokenPart, DropsEveryNulBeforeTheCut) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs; a plain literal would end at the first one.
  EXPECT_EQ(spoken_part("hello\0world"s), "helloworld");
  EXPECT_EQ(spoken_part("\0secret\0"s), "secret");
  // If the ten NULs counted towards the limit, only 390 letters would be left.
  EXPECT_EQ(spoken_part(std::string(10, '\0') + std::string(401, 'a')), std::string(400, 'a'));
  EXPECT_TRUE(is_blank_speech(spoken_part("\0\0"s)));
  EXPECT_TRUE(is_blank_speech(spoken_part(" \0\n"s)));
}

TEST(BlankSpeech, OnlyUnicodeWhiteSpaceIsBlank) {
  EXPECT_TRUE(is_blank_speech(""));
  EXPECT_TRUE(is_blank_speech("  \n\r\t \n"));
  // These white space characters take two or three bytes each in UTF-8, so a byte-by-byte test
  // would not recognise them.
  EXPECT_TRUE(is_blank_speech("\u00A0\u3000\u2003\u0085"));
  EXPECT_FALSE(is_blank_speech("  a  "));
  EXPECT_FALSE(is_blank_speech("\u200B"));  // zero width space is not White_Space
}

}  // namespace
}  // namespace orvik::shell
