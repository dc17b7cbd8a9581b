// The start-up sign-in against a real Secret Service and a fake server: every reason for the
// page's own sign-in, what happens to the record in each, and the hand-off when all goes well.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/case_name.h"
#include "last_seen_signed_out_at.h"
#include "signed_out_marker.h"
#include "startup_signin.h"
#include "support/child_process.h"
#include "support/closed_port.h"
#include "support/secret_text.h"
#include "support/signin_fixture.h"
#include "support/stopped_secret_service.h"
#include "url/session_handoff_url.h"

namespace orvik::signin {
namespace {

using test::PrintTo;

using namespace std::chrono_literals;
using test::ScriptedReply;
using test::same_secret;

// The page's own address. It comes back unchanged whenever the session is not handed over.
const std::string START = "https://127.0.0.1/app/lumeno?standalone=1&sv=1.0.0.3";
// The old and new refresh tokens, the access token and the ticket all differ, so each check shows
// which of them was used.
const std::string OLD_TOKEN = "old.refresh_token-0";
const std::string NEW_TOKEN = "new.refresh_token-1";
const std::string ACCESS = "new-access-token";
// 17 bytes long, which is above the least length of 16 that the ticket call accepts.
const std::string TICKET = "ticket-0123456789";
// Built from the constants above, so it must stay below them: objects in one file are initialised
// in the order of their definitions.
const std::string REFRESHED = R"({"token":")" + ACCESS + R"(","refreshToken":")" + NEW_TOKEN + R"("})";

class StartupSigninTest : public test::SigninFixture {
 protected:
  // A start without a marker stores 0, so the value before the run has to be something else. With
  // -1, a test can tell that the run really wrote it.
  void SetUp() override { LAST_SEEN_SIGNED_OUT_AT = -1; }

  // The outcome, with the log line it wrote.
  std::pair<StartupSignin, std::string> run(SigninStore& with) {
    // The capture has to begin before the run and be collected after it. googletest allows only
    // one capture of stderr at a time, so runs cannot be nested.
    testing::internal::CaptureStderr();
    StartupSignin outcome = run_startup_signin(with, START);
    return {std::move(outcome), testing::internal::GetCapturedStderr()};
  }
  // Uses the fixture's store, which talks to the fake server. The other form takes a store of the
  // test's own.
  std::pair<StartupSignin, std::string> run() { return run(store); }

  // Covers what the failed starts have in common: the reason, the unchanged address and a lock
  // file that is gone again. The assertion returns only from this helper, so the calling test goes
  // on.
  void expect_own_signin(const StartupSignin& outcome, OwnSigninReason reason) {
    ASSERT_TRUE(outcome.own_signin) << "the session was handed over";
    EXPECT_EQ(*outcome.own_signin, reason);
    EXPECT_EQ(outcome.window_address, START);
    EXPECT_FALSE(lock_file_exists());
  }

  void expect_record_token(const std::string& token) {
    const auto record = stored_record();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->user_id, "u_1");
    EXPECT_TRUE(same_secret(record->refresh_token, token));
  }
};

// Follows the whole chain. The stored refresh token buys a new pair, the new refresh token goes
// into the record, the new access token buys the ticket, and the ticket goes into the window
// address.
TEST_F(StartupSigninTest, HandsTheSessionOverThroughAFreshTicket) {
  put_record("u_1", OLD_TOKEN);
  server.answer_json("/api/auth/refresh", 200, REFRESHED);
  server.answer_json("/api/sso/ticket", 200, R"({"ticket":")" + TICKET + R"("})");
  const auto [outcome, log] = run();

  // An empty reason is how the outcome says that the session was handed over.
  EXPECT_FALSE(outcome.own_signin);
  // The hand-off address is made from the server's base address and from the path and query of
  // START, so the page opens where it was going to.
  EXPECT_TRUE(same_secret(outcome.window_address,
                          session_handoff_url(TICKET, "/app/lumeno?standalone=1&sv=1.0.0.3",
                                              server.base_url())));
  // Compared without printing: a faulty line here would be the one to carry the ticket.
  EXPECT_TRUE(same_secret(log, "[orvik-signin] start: shared session \u2192 ticket hand-off\n"));
  const auto refresh = server.received("/api/auth/refresh");
  ASSERT_EQ(refresh.size(), 1u);
  EXPECT_TRUE(same_secret(refresh[0].body, R"({"refreshToken":")" + OLD_TOKEN + R"("})"));
  const auto ticket = server.received("/api/sso/ticket");
  ASSERT_EQ(ticket.size(), 1u);
  // The access token from the refresh reply, not one that was stored before.
  EXPECT_TRUE(same_secret(ticket[0].authorization, "Bearer " + ACCESS));
  expect_record_token(NEW_TOKEN);
  EXPECT_FALSE(lock_file_exists());
}

TEST_F(StartupSigninTest, NoRecordAsksNothing) {
  const auto [outcome, log] = run();
  expect_own_signin(outcome, OwnSigninReason::no_record);
  EXPECT_EQ(log, "[orvik-signin] start: own sign-in (no-record)\n");
  EXPECT_TRUE(server.received().empty());
}

TEST_F(StartupSigninTest, ABusyLockAsksNothingAndKeepsTheRecord) {
  put_record("u_1", OLD_TOKEN);
  // The lock is held by a separate process that keeps it until the end of the test.
  test::ChildProcess holder({test::lock_helper_path(), "hold", dir.string()});
  // Waits until the helper reports that it has the lock. Without this the run could get there
  // first and find it free.
  ASSERT_EQ(holder.read_line(10s), "held");
  const auto [outcome, log] = run();
  // Does not use expect_own_signin(), which demands that the lock file be gone; here the helper
  // still holds it.
  ASSERT_TRUE(outcome.own_signin);
  EXPECT_EQ(*outcome.own_signin, OwnSigninReason::busy);
  EXPECT_EQ(outcome.window_address, START);
  EXPECT_EQ(log, "[orvik-signin] start: own sign-in (busy)\n");
  EXPECT_TRUE(server.received().empty());
  expect_record_token(OLD_TOKEN);
}

// The run ends as busy and its outcome is ignored. That the marker's value arrives all the same
// shows that it is read before the lock is tried.
TEST_F(StartupSigninTest, TheMarkerIsSeenBeforeTheLockEvenWhenItIsBusy) {
  std::filesystem::create_directories(dir);
  // This value does not fit in 32 bits, so a narrower type anywhere on the way would change it.
  ASSERT_TRUE(write_signed_out_at(dir, 1712345678901));
  test::ChildProcess holder({test::lock_helper_path(), "hold", dir.string()});
  ASSERT_EQ(holder.read_line(10s), "held");
  (void)run();
  EXPECT_EQ(LAST_SEEN_SIGNED_OUT_AT.load(), 1712345678901);
}

TEST_F(StartupSigninTest, NoMarkerIsSeenAsZero) {
  (void)run();
  // Changed from the -1 of SetUp, so the run has recorded that there was no marker.
  EXPECT_EQ(LAST_SEEN_SIGNED_OUT_AT.load(), 0);
}

struct RefusalCase {
  std::string name;
  int refresh_status;
  int ticket_status;
};

class StartupRefusal : public StartupSigninTest, public testing::WithParamInterface<RefusalCase> {};

// A refusal by either call deletes the record. In the ticket cases the refresh has already
// succeeded, and the record goes nevertheless.
TEST_P(StartupRefusal, DeletesTheRecordSoTheNextStartFindsNone) {
  put_record("u_1", OLD_TOKEN);
  server.answer_json("/api/auth/refresh", GetParam().refresh_status,
                     GetParam().refresh_status == 200 ? REFRESHED : "{}");
  server.answer_json("/api/sso/ticket", GetParam().ticket_status, "{}");
  const auto [outcome, log] = run();
  expect_own_signin(outcome, OwnSigninReason::refused);
  EXPECT_EQ(log, "[orvik-signin] start: own sign-in (refused)\n");
  EXPECT_FALSE(stored_record());
  // The server would answer as before, but with no record left the second start gives no_record
  // instead of another refusal.
  const auto [next, next_log] = run();
  expect_own_signin(next, OwnSigninReason::no_record);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupRefusal,
                         testing::Values(RefusalCase{"refresh_401", 401, 200},
                                         RefusalCase{"refresh_403", 403, 200},
                                         RefusalCase{"ticket_403", 200, 403},
                                         RefusalCase{"ticket_401", 200, 401}),
                         [](const auto& info) { return info.param.name; });

struct OfflineRefreshCase {
  std::string name;
  int status;
  std::string body;
};

class StartupRefreshOffline : public StartupSigninTest,
                              public testing::WithParamInterface<OfflineRefreshCase> {};

// A reply that cannot be used is treated like a server that cannot be reached: neither proves that
// the token is invalid, so the record stays. The 500 case even carries a good token pair, which
// must not be taken.
TEST_P(StartupRefreshOffline, KeepsTheOldRecordAndAsksForNoTicket) {
  put_record("u_1", OLD_TOKEN, 77);
  server.answer_json("/api/auth/refresh", GetParam().status, GetParam().body);
  const auto [outcome, log] = run();
  expect_own_signin(outcome, OwnSigninReason::offline);
  EXPECT_EQ(log, "[orvik-signin] start: own sign-in (offline)\n");
  // Compares the whole record, including the 77 given above, to show that nothing in it was
  // rewritten.
  EXPECT_EQ(stored_record(), (SharedRecord{1, "u_1", OLD_TOKEN, 77}));
  EXPECT_TRUE(server.received("/api/sso/ticket").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupRefreshOffline,
    testing::Values(OfflineRefreshCase{"server_error", 500, REFRESHED},
                    OfflineRefreshCase{"no_refresh_token", 200, R"({"token":"a"})"},
                    OfflineRefreshCase{"garbage", 200, "not json"},
                    OfflineRefreshCase{"not_found", 404, ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(StartupSigninTest, ASecretServiceThatStopsAnsweringIsNoVaultWithinItsTimeLimit) {
  // Stored before the service is stopped, as storing needs the service to answer.
  put_record("u_1", OLD_TOKEN);
  // Has to stay alive during the run, hence a named object and not a temporary.
  const test::StoppedSecretService stopped;
  const auto start = std::chrono::steady_clock::now();
  const auto [outcome, log] = run();
  // The main window waits for this on the GTK thread.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
  expect_own_signin(outcome, OwnSigninReason::no_vault);
  EXPECT_EQ(log, "[orvik-signin] start: own sign-in (no-vault)\n");
  // The record is read before any call goes out, so without the vault the server hears nothing.
  EXPECT_TRUE(server.received().empty());
}

TEST_F(StartupSigninTest, AnUnreachableServerIsOfflineAndKeepsTheRecord) {
  put_record("u_1", OLD_TOKEN);
  // The same directory as the fixture's store, but with an address where nothing listens. The
  // record put above is still found, which is why the reason is offline and not no_record.
  SigninStore offline = make_signin_store(dir, test::closed_port_url());
  const auto [outcome, log] = run(offline);
  expect_own_signin(outcome, OwnSigninReason::offline);
  expect_record_token(OLD_TOKEN);
}

// "short" is a string, so the refresh call itself accepts the reply. It is turned down as a record
// token afterwards, and the reason is therefore no_vault and not offline.
TEST_F(StartupSigninTest, ARotatedTokenThatIsNoRecordTokenKeepsTheOldRecord) {
  put_record("u_1", OLD_TOKEN);
  server.answer_json("/api/auth/refresh", 200, R"({"token":"a","refreshToken":"short"})");
  const auto [outcome, log] = run();
  expect_own_signin(outcome, OwnSigninReason::no_vault);
  EXPECT_EQ(log, "[orvik-signin] start: own sign-in (no-vault)\n");
  expect_record_token(OLD_TOKEN);
  // The ticket is asked for only once the new token is stored, so the run ends before that call.
  EXPECT_TRUE(server.received("/api/sso/ticket").empty());
}

TEST_F(StartupSigninTest, AFailedTicketKeepsTheRotatedRecord) {
  put_record("u_1", OLD_TOKEN);
  server.answer_json("/api/auth/refresh", 200, REFRESHED);
  server.answer_json("/api/sso/ticket", 500, "");
  const auto [outcome, log] = run();
  expect_own_signin(outcome, OwnSigninReason::offline);
  // The new token was stored before the ticket call, so the failure of that call does not bring
  // the old one back.
  expect_record_token(NEW_TOKEN);
}

TEST_F(StartupSigninTest, ATicketCallThatTimesOutKeepsTheRotatedRecord) {
  put_record("u_1", OLD_TOKEN);
  server.answer_json("/api/auth/refresh", 200, REFRESHED);
  // Takes as long as the request limit of the call, as the server gives no answer at all.
  server.answer("/api/sso/ticket", {200, "", ScriptedReply::Shape::silent});
  const auto [outcome, log] = run();
  expect_own_signin(outcome, OwnSigninReason::offline);
  expect_record_token(NEW_TOKEN);
}

TEST_F(StartupSigninTest, TheLogNeverCarriesATokenOrTheTicket) {
  put_record("u_1", OLD_TOKEN);
  server.answer_json("/api/auth/refresh", 200, REFRESHED);
  server.answer_json("/api/sso/ticket", 200, R"({"ticket":")" + TICKET + R"("})");
  const auto [outcome, log] = run();
  for (const std::string& secret : {OLD_TOKEN, NEW_TOKEN, ACCESS, TICKET}) {
    // Prints only the length of a secret that was found, as naming it would put it into the test
    // output.
    EXPECT_EQ(log.find(secret), std::string::npos) << "a secret of " << secret.size() << " bytes";
  }
}

// Goes through the entry point that takes just the address and builds its own store, so the
// directory can be chosen only through the environment.
TEST(StartupSigninDefaultStore, UsesTheDirectoryOfTheEnvironment) {
  test::TempDir temp;
  ::setenv("ORVIK_SIGNIN_DIR", (temp / "chosen").c_str(), 1);
  testing::internal::CaptureStderr();
  const std::string address = startup_signin(START);
  const std::string log = testing::internal::GetCapturedStderr();
  ::unsetenv("ORVIK_SIGNIN_DIR");
  EXPECT_EQ(address, START);
  EXPECT_EQ(log, "[orvik-signin] start: own sign-in (no-record)\n");
  // The test never creates this directory; its existence shows that the run used the path from the
  // variable.
  EXPECT_TRUE(std::filesystem::is_directory(temp / "chosen"));
}

}  // namespace
}  // namespace orvik::signin
