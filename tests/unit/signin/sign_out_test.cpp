// Sign-out everywhere against a real Secret Service and a fake server: what is sent, removed
// and stamped, and what a busy lock or a silent server change about it.
#include <gtest/gtest.h>

#include "now_ms.h"
#include "sign_out_everywhere.h"
#include "signed_out_marker.h"
#include "support/child_process.h"
#include "support/closed_port.h"
#include "support/secret_text.h"
#include "support/signin_fixture.h"
#include "support/stopped_secret_service.h"

namespace orvik::signin {
namespace {

using namespace std::chrono_literals;
using test::same_secret;

// Signs out through sign_out_everywhere and then looks at what it left in three places: the
// requests the fake server got, the stored record and the signed-out-at marker. The result has two
// levels: a failure such as busy or no_vault, or else a bool that tells whether a record was
// there. Failures of the lock or the store leave the marker alone, while trouble with the server
// changes nothing about the outcome.
const std::string TOKEN = "refresh.token_0123";

class SignOutTest : public test::SigninFixture {};

TEST_F(SignOutTest, WithARecordLogsOutEverywhereDeletesItAndStampsTheMarker) {
  put_record("u_1", TOKEN);
  const auto before = now_ms();
  const auto existed = sign_out_everywhere(store);
  ASSERT_TRUE(existed) << existed.error().word();
  EXPECT_TRUE(*existed);
  const auto logout = server.received("/api/auth/logout");
  ASSERT_EQ(logout.size(), 1u);
  EXPECT_TRUE(same_secret(logout[0].body, R"({"everywhere":true,"refreshToken":")" + TOKEN + R"("})"));
  // Counts requests to every path, so the logout is the only thing sent.
  EXPECT_EQ(server.received().size(), 1u);
  EXPECT_FALSE(stored_record());
  EXPECT_GE(read_signed_out_at(dir), before);
  EXPECT_FALSE(lock_file_exists());
}

TEST_F(SignOutTest, WithoutARecordSendsNothingButStillStampsTheMarker) {
  const auto existed = sign_out_everywhere(store);
  ASSERT_TRUE(existed);
  EXPECT_FALSE(*existed);
  EXPECT_TRUE(server.received().empty());
  EXPECT_GT(read_signed_out_at(dir), 0);
  EXPECT_FALSE(lock_file_exists());
}

// Text that does not parse as a record yields no token to send, so it is deleted without a request
// and counts as no record found.
TEST_F(SignOutTest, AStoredTextThatIsNoRecordIsRemovedWithoutAsking) {
  ASSERT_TRUE(vault_store(store.vault, R"({"v":2})"));
  const auto existed = sign_out_everywhere(store);
  ASSERT_TRUE(existed);
  EXPECT_FALSE(*existed);
  EXPECT_TRUE(server.received().empty());
  const auto secret = vault_read(store.vault);
  ASSERT_TRUE(secret);
  // The read itself succeeded, as asserted above; the inner value is empty because the entry is
  // gone.
  EXPECT_FALSE(*secret);
}

TEST_F(SignOutTest, ASecretServiceThatStopsAnsweringEndsItWithNoVaultLongBeforeTheLockGoesStale) {
  put_record("u_1", TOKEN);
  // Comes after put_record, which needs a store that answers, and has a name so that it lives
  // until the end of the test.
  const test::StoppedSecretService stopped;
  const auto start = std::chrono::steady_clock::now();
  const auto existed = sign_out_everywhere(store);
  ASSERT_FALSE(existed);
  EXPECT_EQ(existed.error(), SigninFailure::no_vault());
  // The lock goes stale at 20 s; a holder waiting on the store must be gone long before.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
  EXPECT_FALSE(lock_file_exists());
  EXPECT_FALSE(std::filesystem::exists(dir / "signed-out-at"));
  EXPECT_TRUE(server.received().empty());
}

TEST_F(SignOutTest, TheMarkerGrowsPastAStampAheadOfTheClock) {
  // The new stamp is the stored one plus one whenever the clock is not past it. With the clock at
  // 1000 and 6000 stored, the first sign-out writes 6001 and the second 6002, as long as both
  // happen within the five seconds.
  const auto ahead = now_ms() + 5000;
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(write_signed_out_at(dir, ahead));
  ASSERT_TRUE(sign_out_everywhere(store));
  EXPECT_EQ(read_signed_out_at(dir), ahead + 1);
  // A second sign-out within the same millisecond of the stored stamp still moves it on.
  ASSERT_TRUE(sign_out_everywhere(store));
  EXPECT_EQ(read_signed_out_at(dir), ahead + 2);
}

// Both calls may read the same millisecond from the clock, and the second stamp must be greater
// even then.
TEST_F(SignOutTest, BackToBackSignOutsWriteDifferentStamps) {
  ASSERT_TRUE(sign_out_everywhere(store));
  const auto first = read_signed_out_at(dir);
  ASSERT_TRUE(sign_out_everywhere(store));
  EXPECT_GT(read_signed_out_at(dir), first);
}

// One more than INT64_MAX would overflow, so the stamp stays where it is and the sign-out still
// succeeds.
TEST_F(SignOutTest, AStampAtTheTopOfTheRangeDoesNotWrapAround) {
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(write_signed_out_at(dir, INT64_MAX));
  ASSERT_TRUE(sign_out_everywhere(store));
  EXPECT_EQ(read_signed_out_at(dir), INT64_MAX);
}

TEST_F(SignOutTest, ABusyLockChangesNothing) {
  put_record("u_1", TOKEN);
  test::ChildProcess holder({test::lock_helper_path(), "hold", dir.string()});
  // Waits until the other process reports that it has the lock; without this the sign-out could
  // get there first and succeed.
  ASSERT_EQ(holder.read_line(10s), "held");
  const auto existed = sign_out_everywhere(store);
  ASSERT_FALSE(existed);
  EXPECT_EQ(existed.error(), SigninFailure::busy());
  EXPECT_TRUE(server.received().empty());
  EXPECT_TRUE(stored_record());
  // No marker was ever written in this test, and a missing one reads 0.
  EXPECT_EQ(read_signed_out_at(dir), 0);
}

TEST_F(SignOutTest, AnUnreachableServerDoesNotStopTheSignOut) {
  put_record("u_1", TOKEN);
  // Shares the directory and the stored record with the fixture's store; only the server address
  // differs.
  SigninStore offline = make_signin_store(dir, test::closed_port_url());
  const auto existed = sign_out_everywhere(offline);
  ASSERT_TRUE(existed);
  EXPECT_TRUE(*existed);
  EXPECT_FALSE(stored_record());
  EXPECT_GT(read_signed_out_at(dir), 0);
}

TEST_F(SignOutTest, AnErrorReplyToTheLogoutIsIgnored) {
  put_record("u_1", TOKEN);
  // Even a 500 does not keep the record: the local sign-out goes through whether or not the server
  // accepted the logout.
  server.answer_json("/api/auth/logout", 500, "{}");
  const auto existed = sign_out_everywhere(store);
  ASSERT_TRUE(existed);
  EXPECT_TRUE(*existed);
  EXPECT_FALSE(stored_record());
}

TEST_F(SignOutTest, TheLogoutReplyIsNotReadSoAStalledBodyDoesNotHoldTheLock) {
  put_record("u_1", TOKEN);
  server.answer("/api/auth/logout", {200, R"({"ok":true,"padding":"...."})",
                                     test::ScriptedReply::Shape::stalled_body});
  const auto start = std::chrono::steady_clock::now();
  const auto existed = sign_out_everywhere(store);
  // Reading the stalled body would take the whole 8 s request limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 7s);
  ASSERT_TRUE(existed);
  EXPECT_TRUE(*existed);
  // The stalled reply does not lead to a second attempt.
  EXPECT_EQ(server.received("/api/auth/logout").size(), 1u);
  EXPECT_FALSE(stored_record());
  EXPECT_GT(read_signed_out_at(dir), 0);
}

}  // namespace
}  // namespace orvik::signin
