/*
 * Checks the readers that pull typed values out of a command's JSON arguments. Each test builds a
 * request from a JSON text, calls one reader with a key, and looks at the value or at the error
 * text, which names both command and key. The required readers tell a missing key from an invalid
 * value, while the optional ones take a missing key as absent. The number readers differ in what
 * they accept, so their tests concentrate on the edges of each range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/app/args.h"

namespace fw::args {
namespace {

// The text must be valid JSON, since the parse result is dereferenced unchecked. The command name
// is fixed because the expected messages quote it, and the window stays empty, which the
// calling_window test relies on.
InvokeRequest request_with(const char* args_json) {
  return InvokeRequest{.command = "tts_speak",
                       .args = *parse_json(args_json),
                       .responder = Responder(),
                       .window = std::nullopt,
                       .app = App(nullptr),
                       .acl = nullptr};
}

TEST(RequiredText, ReadsStringsAndNamesCommandAndKeyOnError) {
  EXPECT_EQ(required_text(request_with(R"({"text":"hi"})"), "text").value(), "hi");
  // An empty string is a value like any other, not a missing one.
  EXPECT_EQ(required_text(request_with(R"({"text":""})"), "text").value(), "");
  EXPECT_EQ(required_text(request_with(R"({})"), "text").error(),
            "command `tts_speak`: missing required key `text`");
  EXPECT_EQ(required_text(request_with(R"({"text":5})"), "text").error(),
            "command `tts_speak`: invalid args for key `text`: invalid type: number, expected a string");
  // A present null is not a missing key, but it is no string either.
  EXPECT_EQ(required_text(request_with(R"({"text":null})"), "text").error(),
            "command `tts_speak`: invalid args for key `text`: invalid type: null, expected a string");
}

TEST(OptionalText, MissingAndNullAreAbsent) {
  EXPECT_EQ(optional_text(request_with(R"({})"), "lang").value(), std::nullopt);
  EXPECT_EQ(optional_text(request_with(R"({"lang":null})"), "lang").value(), std::nullopt);
  EXPECT_EQ(optional_text(request_with(R"({"lang":"fa"})"), "lang").value(), "fa");
  // Only null counts as absent; a value of another type is still an error, even for an optional
  // key.
  EXPECT_NE(optional_text(request_with(R"({"lang":["fa"]})"), "lang").error().find("invalid args for key `lang`"),
            std::string::npos);
}

// Three outcomes are told apart: ok with a number, ok with nullopt for an absent value, and not ok
// for an error.
struct F32Case {
  const char* args;
  std::optional<float> value;  // nullopt with ok = absent
  bool ok;
};

class OptionalF32 : public ::testing::TestWithParam<F32Case> {};

TEST_P(OptionalF32, TakesAnyNumberAsTheNearestFloat) {
  const auto& c = GetParam();
  const auto result = optional_f32(request_with(c.args), "rate");
  ASSERT_EQ(result.has_value(), c.ok) << c.args;
  if (!c.ok) {
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(result.error().rfind("command `tts_speak`: invalid args for key `rate`: ", 0), 0u);
    return;
  }
  // Both sides are optionals, so an absent value equals nullopt and no separate branch is needed.
  EXPECT_EQ(*result, c.value) << c.args;
}

// The largest float is about 3.40282347e38 and the step there about 2.03e31, which puts the
// rounding limit near 3.40282357e38. So 3.4028235e38 lies below it and rounds down to the largest
// float, while 3.4028236e38 lies above it and becomes infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionalF32,
    ::testing::Values(F32Case{R"({})", std::nullopt, true}, F32Case{R"({"rate":null})", std::nullopt, true},
                      F32Case{R"({"rate":2})", 2.0f, true}, F32Case{R"({"rate":-3})", -3.0f, true},
                      F32Case{R"({"rate":0.1})", 0.1f, true},
                      // 2^24 + 1 has no float; the nearest is 2^24 (ties to even).
                      F32Case{R"({"rate":16777217})", 16777216.0f, true},
                      // Beyond the largest float by less than half a step still rounds to it.
                      F32Case{R"({"rate":3.4028235e38})", std::numeric_limits<float>::max(), true},
                      F32Case{R"({"rate":-3.4028235e38})", -std::numeric_limits<float>::max(), true},
                      // Beyond that the nearest float is an infinity (a plain cast would be undefined).
                      F32Case{R"({"rate":1e300})", std::numeric_limits<float>::infinity(), true},
                      F32Case{R"({"rate":-1e300})", -std::numeric_limits<float>::infinity(), true},
                      F32Case{R"({"rate":3.4028236e38})", std::numeric_limits<float>::infinity(), true},
                      F32Case{R"({"rate":"1.0"})", std::nullopt, false},
                      F32Case{R"({"rate":true})", std::nullopt, false}));

TEST(OptionalF32, KeepsInfinityAndNaNFromNativeCallers) {
  // A JSON text cannot carry them, but a native caller's value can.
  for (const double number : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    auto request = request_with("{}");
    // Set directly on the parsed arguments, bypassing the JSON text.
    request.args["rate"] = number;
    EXPECT_EQ(optional_f32(request, "rate").value(), static_cast<float>(number)) << number;
  }
  auto request = request_with("{}");
  request.args["rate"] = std::numeric_limits<double>::quiet_NaN();
  // NaN is unequal even to itself, so an equality check would fail here. The first value() unwraps
  // the result, the second the optional inside it.
  EXPECT_TRUE(std::isnan(optional_f32(request, "rate").value().value()));
}

struct U64Case {
  const char* args;
  std::optional<std::uint64_t> value;
  bool ok;
};

class OptionalU64 : public ::testing::TestWithParam<U64Case> {};

// The way the number is written counts, not just its value: 2.0 is refused although it is whole,
// while 18446744073709551615, which is 2^64 - 1, must come through exactly.
TEST_P(OptionalU64, TakesOnlyUnsignedIntegers) {
  const auto& c = GetParam();
  const auto result = optional_u64(request_with(c.args), "total");
  ASSERT_EQ(result.has_value(), c.ok) << c.args;
  if (c.ok)
    EXPECT_EQ(*result, c.value) << c.args;
  else
    EXPECT_NE(result.error().find("invalid args for key `total`"), std::string::npos) << result.error();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionalU64,
    ::testing::Values(U64Case{R"({})", std::nullopt, true}, U64Case{R"({"total":null})", std::nullopt, true},
                      U64Case{R"({"total":0})", 0u, true},
                      U64Case{R"({"total":18446744073709551615})", std::numeric_limits<std::uint64_t>::max(), true},
                      U64Case{R"({"total":-1})", std::nullopt, false},
                      U64Case{R"({"total":1.5})", std::nullopt, false},
                      U64Case{R"({"total":2.0})", std::nullopt, false},
                      U64Case{R"({"total":"7"})", std::nullopt, false}));

TEST(OptionalI64, RefusesWhatDoesNotFit) {
  EXPECT_EQ(optional_i64(request_with(R"({"code":-7})"), "code").value(), -7);
  // This is 2^63, one more than the largest signed 64-bit value, so it must be refused rather than
  // wrap to a negative number.
  EXPECT_FALSE(optional_i64(request_with(R"({"code":9223372036854775808})"), "code").has_value());
  EXPECT_FALSE(optional_i64(request_with(R"({"code":0.5})"), "code").has_value());
}

TEST(OptionalNumber, ReadsAnyNumberAsDouble) {
  // An integer in the JSON is accepted as well and widened: 1280 reads as 1280.0.
  EXPECT_EQ(optional_number(request_with(R"({"w":1280})"), "w").value(), 1280.0);
  EXPECT_EQ(optional_number(request_with(R"({"w":12.5})"), "w").value(), 12.5);
  EXPECT_FALSE(optional_number(request_with(R"({"w":"12"})"), "w").has_value());
}

// Unlike the optional readers, this one treats null as a present but invalid value, so the two
// errors differ.
TEST(RequiredU64, NullIsInvalidAndMissingIsMissing) {
  EXPECT_EQ(required_u64(request_with(R"({"id":3})"), "id").value(), 3u);
  EXPECT_NE(required_u64(request_with(R"({})"), "id").error().find("missing required key `id`"), std::string::npos);
  EXPECT_NE(required_u64(request_with(R"({"id":null})"), "id").error().find("invalid args for key `id`"),
            std::string::npos);
}

TEST(RequiredBool, TakesOnlyTrueOrFalse) {
  EXPECT_TRUE(required_bool(request_with(R"({"on":true})"), "on").value());
  EXPECT_FALSE(required_bool(request_with(R"({"on":false})"), "on").value());
  EXPECT_NE(required_bool(request_with(R"({})"), "on").error().find("missing required key `on`"), std::string::npos);
  // Nothing is converted to a boolean: neither 1 nor the string "true" counts as true.
  for (const char* args : {R"({"on":null})", R"({"on":1})", R"({"on":"true"})"}) {
    EXPECT_NE(required_bool(request_with(args), "on").error().find("expected a boolean"), std::string::npos) << args;
  }
}

TEST(CallingWindowAndState, AreErrorsWhenAbsent) {
  const auto request = request_with("{}");
  EXPECT_EQ(calling_window(request).error(), "command `tts_speak`: the request did not come from a window");
  // Returns the error text itself, not a result to unwrap.
  EXPECT_EQ(missing_state(request, "slot"), "command `tts_speak`: state `slot` is not managed");
}

TEST(Readers, ArgsThatAreNoObjectHaveNoKeys) {
  // The array does have an element at position 0, so the key "0" shows that a key is not taken as
  // an index.
  const auto request = InvokeRequest{.command = "c", .args = Json::array({1}), .responder = Responder(),
                                     .window = std::nullopt, .app = App(nullptr), .acl = nullptr};
  EXPECT_NE(required_text(request, "0").error().find("missing required key"), std::string::npos);
  EXPECT_EQ(optional_value(request, "0"), nullptr);
}

}  // namespace
}  // namespace fw::args
