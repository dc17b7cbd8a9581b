// A session bus on which no Secret Service can be found: a failing store, never "no record".
#include <gtest/gtest.h>

#include "last_seen_signed_out_at.h"
#include "sign_out_everywhere.h"
#include "signed_out_marker.h"
#include "startup_signin.h"
#include "support/signin_fixture.h"
#include "vault.h"

namespace orvik::signin {
namespace {

// Runs the vault calls, the sign-out and the start-up with no Secret Service to reach, and checks
// that each reports a failure instead of an empty store. It also pins what must not happen on the
// way: no request to the server, no lock file left behind and no new sign-out stamp.
class NoVaultTest : public test::SigninFixture {};

TEST_F(NoVaultTest, EveryEntryOperationFailsWithADescription) {
  const auto read = vault_read(store.vault);
  ASSERT_FALSE(read);
  EXPECT_FALSE(read.error().empty());
  EXPECT_FALSE(vault_store(store.vault, "x"));
  EXPECT_FALSE(vault_delete(store.vault));
  EXPECT_FALSE(read_shared_record(store));
}

TEST_F(NoVaultTest, SignOutFailsWithNoVaultAndLeavesNoLockNorMarker) {
  const auto existed = sign_out_everywhere(store);
  ASSERT_FALSE(existed);
  EXPECT_EQ(existed.error(), SigninFailure::no_vault());
  EXPECT_FALSE(lock_file_exists());
  // A stamp here would announce a sign-out that did not take place.
  EXPECT_FALSE(std::filesystem::exists(dir / "signed-out-at"));
  EXPECT_TRUE(server.received().empty());
}

TEST_F(NoVaultTest, StartUpFallsBackToTheOwnSignInWithNoVault) {
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(write_signed_out_at(dir, 42));
  testing::internal::CaptureStderr();
  const auto outcome = run_startup_signin(store, "https://127.0.0.1/app/lumeno");
  const auto log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(outcome.own_signin);
  EXPECT_EQ(*outcome.own_signin, OwnSigninReason::no_vault);
  EXPECT_EQ(outcome.window_address, "https://127.0.0.1/app/lumeno");
  EXPECT_EQ(log, "[orvik-signin] start: own sign-in (no-vault)\n");
  // The stamp comes from the marker file, not from the vault, so start-up still takes it over when
  // the vault fails.
  EXPECT_EQ(LAST_SEEN_SIGNED_OUT_AT.load(), 42);
  EXPECT_FALSE(lock_file_exists());
  EXPECT_TRUE(server.received().empty());
}

}  // namespace
}  // namespace orvik::signin
