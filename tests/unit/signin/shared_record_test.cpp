// The shared record's rules, its JSON text and the reading of stored secrets.
#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"
#include "now_ms.h"
#include "shared_record.h"
#include "support/secret_text.h"

namespace orvik::signin {
namespace {

using test::PrintTo;

using test::same_secret;

// Checks the rules for the two text fields of a shared record, then the building of a record, its
// JSON form and the way back from stored text. The same limits are met on both sides:
// new_shared_record refuses a bad field, and shared_record_from_json gives no record for text that
// holds one. Tables drive the rules and the reading, and the accepted texts of the reading table
// all describe one and the same record.
const std::string TOKEN = "abcdefghijklmnop";  // 16 allowed characters

struct FieldCase {
  std::string name;
  std::string value;
  bool valid;
};

class UserIdRule : public testing::TestWithParam<FieldCase> {};

// Asks the rule and the builder about the same value, so that the two cannot drift apart; the
// token is a valid one, which leaves the user id as the only reason for a refusal.
TEST_P(UserIdRule, DecidesWhetherARecordIsBuilt) {
  EXPECT_EQ(is_valid_user_id(GetParam().value), GetParam().valid);
  EXPECT_EQ(new_shared_record(GetParam().value, TOKEN).has_value(), GetParam().valid);
}

// Lengths from 1 to 64 pass. The two bytes \xC3\xA9 are a letter in UTF-8 but not in ASCII, and
// are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserIdRule,
    testing::Values(FieldCase{"one_char", "a", true}, FieldCase{"sixty_four", std::string(64, 'Z'), true},
                    FieldCase{"every_kind", "Az09_-", true},
                    FieldCase{"sixty_five", std::string(65, 'a'), false},
                    FieldCase{"empty", "", false}, FieldCase{"dot", "u.1", false},
                    FieldCase{"space", "u 1", false}, FieldCase{"non_ascii_letter", "\xC3\xA9", false},
                    FieldCase{"token_punctuation", "u+1", false}),
    [](const auto& info) { return info.param.name; });

class RefreshTokenRule : public testing::TestWithParam<FieldCase> {};

TEST_P(RefreshTokenRule, DecidesWhetherARecordIsBuilt) {
  EXPECT_EQ(is_valid_refresh_token(GetParam().value), GetParam().valid);
  EXPECT_EQ(new_shared_record("u_1", GetParam().value).has_value(), GetParam().valid);
}

// Lengths from 16 to 4096 pass; TOKEN.substr(1) drops one of 16 characters and falls just short.
// The cases with a forbidden character are 16 or 17 bytes long, so the character alone makes them
// fail, not the length.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshTokenRule,
    testing::Values(FieldCase{"sixteen", TOKEN, true}, FieldCase{"fifteen", TOKEN.substr(1), false},
                    FieldCase{"max_length", std::string(4096, 'x'), true},
                    FieldCase{"over_max", std::string(4097, 'x'), false},
                    FieldCase{"all_punctuation", "aZ09+-./=_~aaaaa", true},
                    FieldCase{"percent", "abcdefghijklmno%", false},
                    FieldCase{"space", "abcdefgh ijklmnop", false},
                    FieldCase{"comma", "abcdefgh,ijklmnop", false},
                    FieldCase{"non_ascii", "abcdefghijklmno\xC3\xA9", false}),
    [](const auto& info) { return info.param.name; });

TEST(NewSharedRecord, IsVersionOneStampedNow) {
  // The clock is read on both sides of the call, and the bounds include equality because all three
  // readings may fall into the same millisecond.
  const auto before = now_ms();
  const auto record = new_shared_record("u_42", TOKEN);
  const auto after = now_ms();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->v, 1);
  EXPECT_EQ(record->user_id, "u_42");
  EXPECT_TRUE(same_secret(record->refresh_token, TOKEN));
  EXPECT_GE(record->updated_at, before);
  EXPECT_LE(record->updated_at, after);
}

TEST(SharedRecordJson, IsCompactWithTheKeysInDeclarationOrder) {
  const SharedRecord record{1, "u_42", TOKEN, 5};
  EXPECT_TRUE(same_secret(shared_record_to_json(record),
                          R"({"v":1,"user_id":"u_42","refresh_token":")" + TOKEN +
                              R"(","updated_at":5})"));
}

TEST(SharedRecordJson, ReadsBackWhatItWrote) {
  // The token holds each kind of allowed punctuation and the time is negative, so that neither
  // gets lost or altered on the way through the JSON text.
  const SharedRecord record{1, "Az09_-", "aZ09+-./=_~aaaaa", -7};
  EXPECT_EQ(shared_record_from_json(shared_record_to_json(record)), record);
}

struct SecretCase {
  std::string name;
  std::string secret;
  bool is_record;
};

class StoredSecret : public testing::TestWithParam<SecretCase> {};

TEST_P(StoredSecret, IsTheRecordOrNoRecord) {
  const auto record = shared_record_from_json(GetParam().secret);
  // Stops the test on a mismatch; in the cases that expect no record there is nothing further to
  // compare.
  ASSERT_EQ(record.has_value(), GetParam().is_record);
  if (record) {
    EXPECT_EQ(*record, (SharedRecord{1, "u_42", TOKEN, 5}));
  }
}

// The token with its JSON quotes, ready to be spliced between raw string pieces. It has to stay
// below TOKEN, since constants of one file are initialized in the order of their definition.
const std::string T = "\"" + TOKEN + "\"";

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSecret,
    testing::Values(
        SecretCase{"object", R"({"v":1,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", true},
        SecretCase{"other_key_order", R"({"updated_at":5,"refresh_token":)" + T + R"(,"user_id":"u_42","v":1})", true},
        SecretCase{"extra_key", R"({"v":1,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5,"x":[1,{}]})", true},
        SecretCase{"extra_key_twice", R"({"x":1,"v":1,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5,"x":2})", true},
        SecretCase{"array", "[1,\"u_42\"," + T + ",5]", true},
        SecretCase{"white_space_around", " \n{\"v\" : 1, \"user_id\":\"u_42\",\"refresh_token\":" + T + ",\"updated_at\":5}\t ", true},
        SecretCase{"nested_duplicates_do_not_count", R"({"x":{"v":1,"v":2},"v":1,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", true},
        SecretCase{"escaped_but_allowed", R"({"v":1,"user_id":"u\u005f42","refresh_token":)" + T + R"(,"updated_at":5})", true},
        SecretCase{"no_v", R"({"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"v_two", R"({"v":2,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"v_zero", R"({"v":0,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"v_out_of_range", R"({"v":257,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"v_float", R"({"v":1.0,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"v_string", R"({"v":"1","user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"v_twice", R"({"v":1,"v":1,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"user_id_twice", R"({"v":1,"user_id":"u_42","user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"user_id_number", R"({"v":1,"user_id":42,"refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"bad_user_id", R"({"v":1,"user_id":"u 42","refresh_token":)" + T + R"(,"updated_at":5})", false},
        SecretCase{"short_token", R"({"v":1,"user_id":"u_42","refresh_token":"short","updated_at":5})", false},
        SecretCase{"updated_at_beyond_i64", R"({"v":1,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":9223372036854775808})", false},
        SecretCase{"updated_at_missing", R"({"v":1,"user_id":"u_42","refresh_token":)" + T + "}", false},
        SecretCase{"trailing_text", R"({"v":1,"user_id":"u_42","refresh_token":)" + T + R"(,"updated_at":5} x)", false},
        // A byte-order mark is no white space: the text holds something besides the value.
        SecretCase{"byte_order_mark", "\xEF\xBB\xBF{\"v\":1,\"user_id\":\"u_42\",\"refresh_token\":" + T + ",\"updated_at\":5}", false},
        SecretCase{"byte_order_mark_after_white_space", " \xEF\xBB\xBF{\"v\":1,\"user_id\":\"u_42\",\"refresh_token\":" + T + ",\"updated_at\":5}", false},
        SecretCase{"byte_order_mark_of_an_array", "\xEF\xBB\xBF[1,\"u_42\"," + T + ",5]", false},
        SecretCase{"array_of_three", "[1,\"u_42\"," + T + "]", false},
        SecretCase{"array_of_five", "[1,\"u_42\"," + T + ",5,6]", false},
        SecretCase{"string", T, false}, SecretCase{"not_json", "v=1", false},
        SecretCase{"empty", "", false}),
    [](const auto& info) { return info.param.name; });

// A plain TEST can share the name with the class above, because the parameterized suite is
// registered as Cases/StoredSecret.
TEST(StoredSecret, KeepsAnyUpdatedAtInRange) {
  const auto record = shared_record_from_json(
      R"({"v":1,"user_id":"u","refresh_token":)" + T + R"(,"updated_at":-9223372036854775808})");
  ASSERT_TRUE(record);
  // The lowest 64-bit value is kept as it is: reading checks that the number fits, not that it is
  // a likely time.
  EXPECT_EQ(record->updated_at, INT64_MIN);
}

}  // namespace
}  // namespace orvik::signin
