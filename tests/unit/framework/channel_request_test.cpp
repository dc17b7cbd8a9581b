/*
 * Tests the checks a request text passes before it is acted on: the key is read from the front and
 * compared, and the body behind it is parsed. The parser tests pass the body alone, and the key
 * tests pass a key with or without something after it. Each check returns a value or a short error
 * text, and the tables compare that text word for word, so rewording an error means changing its
 * rows too.
 */
#include <gtest/gtest.h>

#include "channel_request.h"
#include "framework/app/page_api.h"
#include "invoke_key.h"

namespace fw::detail {
namespace {

// 64 lower-case hex digits. The rows below rely on the positions: index 10 holds a letter, so
// upper-casing it changes nothing but the case, and index 63 is the last digit.
const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(ChannelRequest, ParsesAWellFormedBodyOnce) {
  const auto request = parse_channel_request(R"({"cmd":"plugin:window|title","args":{"a":[1]},"extra":1})");
  ASSERT_TRUE(request.has_value()) << request.error();
  EXPECT_EQ(request->cmd, "plugin:window|title");
  EXPECT_EQ(dump_json(request->args), R"({"a":[1]})");
}

struct Refusal {
  std::string text;
  const char* error;
};

class ChannelRequestRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ChannelRequestRefusal, RefusesWithAShortReason) {
  const auto request = parse_channel_request(GetParam().text);
  ASSERT_FALSE(request.has_value());
  EXPECT_EQ(request.error(), GetParam().error);
}

// The last row is blank text one byte over the limit. It is no JSON either, yet the expected error
// is the size, so the length has to be judged before the parser's verdict.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelRequestRefusal,
    ::testing::Values(
        Refusal{"", "invalid request: not JSON"}, Refusal{"{\"cmd\":", "invalid request: not JSON"},
        Refusal{"{\"cmd\":\"a\",\"args\":{}} trailing", "invalid request: not JSON"},
        Refusal{"[]", "invalid request: expected an object"},
        Refusal{"\"text\"", "invalid request: expected an object"},
        Refusal{R"({"args":{}})", "invalid request: missing `cmd`"},
        Refusal{R"({"cmd":7,"args":{}})", "invalid request: `cmd` must be a string"},
        Refusal{R"({"cmd":"a"})", "invalid request: missing `args`"},
        Refusal{R"({"cmd":"a","args":[]})", "invalid request: `args` must be an object"},
        Refusal{R"({"cmd":"a","args":"{}"})", "invalid request: `args` must be an object"},
        Refusal{std::string(page_api::kMaxRequestBytes + 1, ' '), "invalid request: too large"}));

// A request whose `args` nests `levels` arrays, so the request is levels + 2 deep.
std::string nested_request(std::size_t levels, std::string_view text = "") {
  // Two levels give {"cmd":"a","args":{"v":[[]]}}, which is 4 deep: two objects and two arrays.
  // With no levels and no text nothing would follow "v":, and the result would not be JSON.
  std::string request = R"({"cmd":"a","args":{"v":)";
  request += std::string(levels, '[');
  request += text;
  request += std::string(levels, ']');
  request += "}}";
  return request;
}

TEST(ChannelRequest, RefusesNestingDeeperThanTheLimit) {
  // Copying or writing such a value recurses per level: a page must not be able to send one
  // deep enough to overflow a stack.
  EXPECT_TRUE(parse_channel_request(nested_request(page_api::kMaxRequestDepth - 2)).has_value());
  // One level more than the accepted request above is the smallest depth to be refused. The second
  // value is far past the limit and must come back as an ordinary error as well.
  for (const std::size_t levels : {page_api::kMaxRequestDepth - 1, std::size_t{100000}}) {
    const auto request = parse_channel_request(nested_request(levels));
    ASSERT_FALSE(request.has_value()) << levels;
    EXPECT_EQ(request.error(), "invalid request: nested too deeply") << levels;
  }
}

TEST(ChannelRequest, BracketsInsideStringsAreNoNesting) {
  const std::string brackets(1000, '[');
  // Escaped quotes and backslashes do not end the string early.
  const std::string text = "\"\\\\\\\"" + brackets + "{\"";
  // The string sits in the innermost array of a request already at the limit, so a single bracket
  // counted inside it would cause a refusal. It begins with an escaped backslash and an escaped
  // quote; a scan that took that quote for the end would count the 1000 brackets after it.
  const auto request = parse_channel_request(nested_request(page_api::kMaxRequestDepth - 2, text));
  ASSERT_TRUE(request.has_value()) << request.error();
}

TEST(ChannelRequest, InvalidUtf8InStringsDoesNotThrow) {
  const std::string text = "{\"cmd\":\"a\xff\",\"args\":{}}";
  // nlohmann refuses invalid UTF-8 while parsing; either way nothing may throw.
  EXPECT_NO_THROW({ auto request = parse_channel_request(text); static_cast<void>(request); });
}

struct Prefix {
  const char* name;
  std::string text;
  bool admitted;
};

class KeyPrefix : public ::testing::TestWithParam<Prefix> {};

// Whatever follows the key, only the key's length of the text decides.
TEST_P(KeyPrefix, ReadsTheLeadingKeyOnly) {
  const auto key = read_key_prefix(GetParam().text);
  ASSERT_EQ(key.has_value(), GetParam().admitted);
  if (key)
    EXPECT_EQ(*key, std::string_view(GetParam().text).substr(0, page_api::kInvokeKeyLength));
  else
    EXPECT_EQ(key.error(), "invalid request: missing or malformed `key`");
}

// Overwrites one byte of the key and keeps the length, so only the shape of the key can cause the
// refusal. The index is not checked and must lie inside the text.
std::string with_byte(std::size_t at, char byte) {
  std::string text = kKey + "{}";
  text[at] = byte;
  return text;
}

// The prefix is measured in bytes. In MultiByteInside, 62 digits and a two-byte character fill
// exactly 64 bytes, so the length fits and the content must be refused. In OneDigitShortThenBody
// the opening brace falls into the 64th place.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyPrefix,
    ::testing::Values(
        Prefix{"KeyThenBody", kKey + R"({"cmd":"a","args":{}})", true},
        Prefix{"KeyAlone", kKey, true},
        Prefix{"KeyThenAnything", kKey + "\xff not JSON [[[[", true},
        Prefix{"Empty", "", false},
        Prefix{"BodyOnly", R"({"cmd":"a","args":{},"key":")" + kKey + R"("})", false},
        Prefix{"OneDigitShort", kKey.substr(1), false},
        Prefix{"OneDigitShortThenBody", kKey.substr(1) + "{}", false},
        Prefix{"UpperCaseDigit", with_byte(10, 'A'), false},
        Prefix{"NotHexAtTheEnd", with_byte(63, 'g'), false},
        Prefix{"NulInside", with_byte(0, '\0'), false},
        Prefix{"MultiByteInside", kKey.substr(0, 62) + "\xc3\xa9{}", false},
        Prefix{"SpaceFirst", " " + kKey, false}),
    [](const ::testing::TestParamInfo<Prefix>& info) { return std::string(info.param.name); });

// Ties the generator to the reader: a change of length or alphabet in just one of them fails here.
TEST(KeyPrefix, ADrawnKeyHasTheShapeOfThePrefix) {
  const auto key = draw_invoke_key();
  ASSERT_TRUE(key.has_value()) << key.error();
  EXPECT_TRUE(read_key_prefix(*key + "{}").has_value());
}

struct KeyCheck {
  const char* name;
  std::string text;
  const char* error;  // nullptr: admitted
};

class CheckKeyPrefix : public ::testing::TestWithParam<KeyCheck> {};

TEST_P(CheckKeyPrefix, AdmitsOnlyTheRunsKey) {
  const auto checked = check_key_prefix(GetParam().text, kKey);
  // The null case has to branch off first, because comparing a string with a null C string is
  // undefined.
  if (GetParam().error == nullptr) {
    EXPECT_TRUE(checked.has_value()) << checked.error();
  } else {
    ASSERT_FALSE(checked.has_value());
    EXPECT_EQ(checked.error(), GetParam().error);
  }
}

// Swaps one digit for another valid one, 'f' for 'e' and anything else for 'f'. The key stays well
// formed, so only the comparison can refuse it.
std::string other_key(std::size_t at) {
  std::string key = kKey;
  key[at] = key[at] == 'f' ? 'e' : 'f';
  return key;
}

// A well-formed but different key and a malformed one give different errors. The rows that differ
// in the first and in the last digit show that both ends are compared, and the broken text after a
// right key shows that the body is not judged at this step.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckKeyPrefix,
    ::testing::Values(
        KeyCheck{"TheKey", kKey + "{}", nullptr},
        KeyCheck{"TheKeyThenBrokenText", kKey + "{\"cmd\":[[[", nullptr},
        KeyCheck{"FirstDigitDiffers", other_key(0) + "{}", "invalid invoke key"},
        KeyCheck{"LastDigitDiffers", other_key(63) + "{}", "invalid invoke key"},
        KeyCheck{"AllZeros", std::string(64, '0') + "{}", "invalid invoke key"},
        KeyCheck{"KeyInsideTheBody", "{\"key\":\"" + kKey + "\"}", "invalid request: missing or malformed `key`"},
        KeyCheck{"Truncated", kKey.substr(0, 32), "invalid request: missing or malformed `key`"}),
    [](const ::testing::TestParamInfo<KeyCheck>& info) { return std::string(info.param.name); });

// The shorter, longer and empty keys catch a comparison that stops at the end of the shorter text.
TEST(KeysEqual, ComparesWholeKeys) {
  EXPECT_TRUE(keys_equal("abc", "abc"));
  EXPECT_FALSE(keys_equal("abd", "abc"));
  EXPECT_FALSE(keys_equal("ab", "abc"));
  EXPECT_FALSE(keys_equal("abcd", "abc"));
  EXPECT_FALSE(keys_equal("", "abc"));
}

}  // namespace
}  // namespace fw::detail
