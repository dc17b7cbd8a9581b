#include <gtest/gtest.h>

#include "channel_request.h"
#include "framework/app/page_api.h"

namespace fw::detail {
namespace {

TEST(ChannelRequest, ParsesAWellFormedRequestOnce) {
  const auto request = parse_channel_request(R"({"cmd":"plugin:window|title","args":{"a":[1]},"key":"k","extra":1})");
  ASSERT_TRUE(request.has_value()) << request.error();
  EXPECT_EQ(request->cmd, "plugin:window|title");
  EXPECT_EQ(request->key, "k");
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

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelRequestRefusal,
    ::testing::Values(
        Refusal{"", "invalid request: not JSON"}, Refusal{"{\"cmd\":", "invalid request: not JSON"},
        Refusal{"{\"cmd\":\"a\",\"args\":{},\"key\":\"k\"} trailing", "invalid request: not JSON"},
        Refusal{"[]", "invalid request: expected an object"},
        Refusal{"\"text\"", "invalid request: expected an object"},
        Refusal{R"({"args":{},"key":"k"})", "invalid request: missing `cmd`"},
        Refusal{R"({"cmd":7,"args":{},"key":"k"})", "invalid request: `cmd` must be a string"},
        Refusal{R"({"cmd":"a","args":{}})", "invalid request: missing or malformed `key`"},
        Refusal{R"({"cmd":"a","args":{},"key":null})", "invalid request: missing or malformed `key`"},
        Refusal{R"({"cmd":"a","key":"k"})", "invalid request: missing `args`"},
        Refusal{R"({"cmd":"a","args":[],"key":"k"})", "invalid request: `args` must be an object"},
        Refusal{R"({"cmd":"a","args":"{}","key":"k"})", "invalid request: `args` must be an object"},
        Refusal{std::string(page_api::kMaxRequestBytes + 1, ' '), "invalid request: too large"}));

// A request whose `args` nests `levels` arrays, so the request is levels + 2 deep.
std::string nested_request(std::size_t levels, std::string_view text = "") {
  std::string request = R"({"cmd":"a","key":"k","args":{"v":)";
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
  const auto request = parse_channel_request(nested_request(page_api::kMaxRequestDepth - 2, text));
  ASSERT_TRUE(request.has_value()) << request.error();
}

TEST(ChannelRequest, InvalidUtf8InStringsDoesNotThrow) {
  const std::string text = "{\"cmd\":\"a\xff\",\"args\":{},\"key\":\"k\"}";
  // nlohmann refuses invalid UTF-8 while parsing; either way nothing may throw.
  EXPECT_NO_THROW({ auto request = parse_channel_request(text); static_cast<void>(request); });
}

TEST(KeysEqual, ComparesWholeKeys) {
  EXPECT_TRUE(keys_equal("abc", "abc"));
  EXPECT_FALSE(keys_equal("abd", "abc"));
  EXPECT_FALSE(keys_equal("ab", "abc"));
  EXPECT_FALSE(keys_equal("abcd", "abc"));
  EXPECT_FALSE(keys_equal("", "abc"));
}

}  // namespace
}  // namespace fw::detail
