// The sign-in server calls against a local HTTPS server: what goes on the wire, how each kind
// of reply is read, and the time limits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "support/case_name.h"
#include "net/signin_calls.h"
#include "support/closed_port.h"
#include "support/connect_proxy.h"
#include "support/fake_signin_server.h"
#include "support/full_backlog_listener.h"
#include "support/secret_text.h"
#include "support/test_ca.h"

namespace orvik::signin {
namespace {

using test::PrintTo;

using namespace std::chrono_literals;
using test::FakeSigninServer;
using test::ScriptedReply;
using test::same_secret;

const std::string TICKET_16 = "0123456789abcdef";

// A new fixture is built for each test, so the requests recorded and the replies scripted in one
// test do not reach the next.
class SigninClientTest : public testing::Test {
 protected:
  // Declared before the client, which takes its address from it. Members are destroyed in reverse
  // order, so the client is gone before its server is.
  FakeSigninServer server;
  SigninHttpClient client = signin_http_client(server.base_url());
};

struct WireCase {
  std::string name;
  // Takes the client by reference, so one test body can drive calls with different signatures. The
  // lambdas drop the results, because only the request is examined.
  std::function<void(SigninHttpClient&)> call;
  std::string path;
  // The exact bytes of the body, not a JSON value: a space or a changed key order fails the case.
  std::string body;
  // Empty means that the request must carry no Authorization header at all.
  std::optional<std::string> authorization;
};

class SigninCallWire : public SigninClientTest, public testing::WithParamInterface<WireCase> {};

TEST_P(SigninCallWire, PostsCompactJsonWithTheFixedUserAgent) {
  // No reply is scripted beforehand. Whether the call succeeds does not matter here, only what it
  // sent.
  GetParam().call(client);
  const auto received = server.received();
  // Must stop the test when it fails, since the next line reads element 0. It also shows that the
  // call sent one request and did not repeat it.
  ASSERT_EQ(received.size(), 1u);
  const auto& request = received[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, GetParam().path);
  EXPECT_EQ(request.content_type, "application/json");
  EXPECT_EQ(request.user_agent, "OrvikDesktop-Signin/0.1.0");
  // EXPECT_TRUE on a bool prints the expression on failure and not the two strings, so tokens and
  // tickets stay out of the test output.
  EXPECT_TRUE(same_secret(request.body, GetParam().body));
  // Presence is compared by itself, so a call that should send no token fails here if it sends a
  // header.
  ASSERT_EQ(request.has_authorization, GetParam().authorization.has_value());
  if (GetParam().authorization) {
    EXPECT_TRUE(same_secret(request.authorization, *GetParam().authorization));
  }
}

// The untrimmed case expects two spaces after "Bearer": one from the scheme and one from the token
// " access". The ticket "tick/et+1" must arrive without its slash escaped. For logout,
// "everywhere" comes before "refreshToken". The last argument turns each case name into a test
// name suffix, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, SigninCallWire,
    testing::Values(
        WireCase{"ticket", [](auto& c) { (void)mint_ticket(c, "access.tok"); }, "/api/sso/ticket",
                 R"({"panel":"tiro-desktop"})", "Bearer access.tok"},
        WireCase{"ticket_token_sent_untrimmed", [](auto& c) { (void)mint_ticket(c, " access"); },
                 "/api/sso/ticket", R"({"panel":"tiro-desktop"})", "Bearer  access"},
        WireCase{"client_session", [](auto& c) { (void)exchange_ticket(c, "tick/et+1"); },
                 "/api/sso/client-session", R"({"ticket":"tick/et+1"})", std::nullopt},
        WireCase{"refresh", [](auto& c) { (void)refresh_session(c, "refresh.token_123"); },
                 "/api/auth/refresh", R"({"refreshToken":"refresh.token_123"})", std::nullopt},
        WireCase{"logout_keys_sorted", [](auto& c) { send_logout_everywhere(c, "refresh.token_123"); },
                 "/api/auth/logout", R"({"everywhere":true,"refreshToken":"refresh.token_123"})",
                 std::nullopt}),
    [](const auto& info) { return info.param.name; });

// Shared by the three reply suites below. Each suite scripts the status and body for its own path
// and compares the outcome with the expected failure.
struct ReplyCase {
  std::string name;
  int status;
  std::string body;
  std::optional<NetFailure> failure;  // empty: the call succeeds
};

class TicketReply : public SigninClientTest, public testing::WithParamInterface<ReplyCase> {};

// The status decides first and the body counts only after a success status. The 401 and 500 cases
// carry a perfectly good ticket and must still fail, as refused and unavailable.
TEST_P(TicketReply, IsReadByStatusThenBody) {
  server.answer_json("/api/sso/ticket", GetParam().status, GetParam().body);
  const auto ticket = mint_ticket(client, "access");
  if (GetParam().failure) {
    // Stops the test if a ticket came back after all, because error() has a meaning only for a
    // failed result.
    ASSERT_FALSE(ticket);
    EXPECT_EQ(ticket.error(), *GetParam().failure);
  } else {
    // The streamed text is evaluated only when the assertion fails, so error() is not called on a
    // result that holds a ticket.
    ASSERT_TRUE(ticket) << net_failure_word(ticket.error());
    EXPECT_TRUE(same_secret(*ticket, TICKET_16));
  }
}

// 401 and 403 are refused; 302, 404, 429 and the 5xx cases are unavailable; a success status
// without a usable ticket is a bad reply. 204 belongs to the last group, as its status is a
// success but its body is empty. The ticket must be a string of at least 16 bytes: the 19-digit
// number is long enough and fails for its type, while "0123456789abcde" fails for being one byte
// short. Unknown keys such as "x" are ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, TicketReply,
    testing::Values(
        ReplyCase{"sixteen_bytes", 200, R"({"ticket":")" + TICKET_16 + R"(","x":1})", std::nullopt},
        ReplyCase{"created", 201, R"({"ticket":")" + TICKET_16 + R"("})", std::nullopt},
        ReplyCase{"fifteen_bytes", 200, R"({"ticket":"0123456789abcde"})", NetFailure::bad_reply},
        ReplyCase{"number", 200, R"({"ticket":1234567890123456789})", NetFailure::bad_reply},
        ReplyCase{"no_ticket", 200, R"({"tickets":"0123456789abcdef"})", NetFailure::bad_reply},
        ReplyCase{"array", 200, R"([")" + TICKET_16 + R"("])", NetFailure::bad_reply},
        ReplyCase{"white_space_around", 200, " \r\n\t{\"ticket\":\"" + TICKET_16 + "\"}\n ", std::nullopt},
        // A byte-order mark is no white space: the body holds something besides the value.
        ReplyCase{"byte_order_mark", 200, "\xEF\xBB\xBF{\"ticket\":\"" + TICKET_16 + "\"}", NetFailure::bad_reply},
        ReplyCase{"byte_order_mark_after_white_space", 200, " \xEF\xBB\xBF{\"ticket\":\"" + TICKET_16 + "\"}", NetFailure::bad_reply},
        ReplyCase{"garbage", 200, "<html>oops</html>", NetFailure::bad_reply},
        ReplyCase{"empty_body", 200, "", NetFailure::bad_reply},
        ReplyCase{"no_content", 204, "", NetFailure::bad_reply},
        ReplyCase{"unauthorized", 401, R"({"ticket":")" + TICKET_16 + R"("})", NetFailure::refused},
        ReplyCase{"forbidden", 403, "", NetFailure::refused},
        ReplyCase{"not_found", 404, "", NetFailure::unavailable},
        ReplyCase{"redirect", 302, "", NetFailure::unavailable},
        ReplyCase{"too_many", 429, "", NetFailure::unavailable},
        ReplyCase{"server_error", 500, R"({"ticket":")" + TICKET_16 + R"("})", NetFailure::unavailable},
        ReplyCase{"bad_gateway", 502, "garbage", NetFailure::unavailable}),
    [](const auto& info) { return info.param.name; });

class ClientSessionReply : public SigninClientTest,
                           public testing::WithParamInterface<ReplyCase> {};

// Only success or the kind of failure is checked here; the values themselves are compared in the
// test after the cases.
TEST_P(ClientSessionReply, NeedsAUserIdAndBothTokens) {
  server.answer_json("/api/sso/client-session", GetParam().status, GetParam().body);
  const auto session = exchange_ticket(client, TICKET_16);
  // The negated optional is true when no failure is expected. As an assertion it also guards the
  // dereference below: a failed session gets past this line only if the case names a failure.
  ASSERT_EQ(session.has_value(), !GetParam().failure);
  if (!session) {
    EXPECT_EQ(session.error(), *GetParam().failure);
  }
}

// The user id must be a non-empty string, while the tokens need only be strings: "" passes for a
// token and fails for the id. Nothing is converted, so the id 7 and a null token are bad replies.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientSessionReply,
    testing::Values(
        ReplyCase{"complete", 200, R"({"user":{"id":"u_1","name":"A"},"token":"t","refreshToken":"r"})", std::nullopt},
        ReplyCase{"empty_tokens_pass", 200, R"({"user":{"id":"u_1"},"token":"","refreshToken":""})", std::nullopt},
        ReplyCase{"id_number", 200, R"({"user":{"id":7},"token":"t","refreshToken":"r"})", NetFailure::bad_reply},
        ReplyCase{"id_empty", 200, R"({"user":{"id":""},"token":"t","refreshToken":"r"})", NetFailure::bad_reply},
        ReplyCase{"no_user", 200, R"({"token":"t","refreshToken":"r"})", NetFailure::bad_reply},
        ReplyCase{"user_not_object", 200, R"({"user":"u_1","token":"t","refreshToken":"r"})", NetFailure::bad_reply},
        ReplyCase{"no_refresh_token", 200, R"({"user":{"id":"u_1"},"token":"t"})", NetFailure::bad_reply},
        ReplyCase{"token_null", 200, R"({"user":{"id":"u_1"},"token":null,"refreshToken":"r"})", NetFailure::bad_reply},
        ReplyCase{"byte_order_mark", 200, "\xEF\xBB\xBF{\"user\":{\"id\":\"u_1\"},\"token\":\"t\",\"refreshToken\":\"r\"}", NetFailure::bad_reply},
        ReplyCase{"refused", 403, "", NetFailure::refused}),
    [](const auto& info) { return info.param.name; });

// The access and refresh tokens have different values, so a mix-up of the two fields would show.
// The reply cases above could not tell, as they look only at success.
TEST_F(SigninClientTest, AClientSessionHandsBackItsThreeValues) {
  server.answer_json("/api/sso/client-session", 200,
                     R"({"user":{"id":"u_1"},"token":"access-1","refreshToken":"refresh-1"})");
  const auto session = exchange_ticket(client, TICKET_16);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->user_id, "u_1");
  EXPECT_TRUE(same_secret(session->token, "access-1"));
  EXPECT_TRUE(same_secret(session->refresh_token, "refresh-1"));
}

class RefreshReplyTest : public SigninClientTest, public testing::WithParamInterface<ReplyCase> {};

// The tokens here are single characters, so refresh_session itself sets no least length for them.
// A length rule applies later, when the start-up sign-in comes to store the token.
TEST_P(RefreshReplyTest, NeedsBothTokensAsStrings) {
  server.answer_json("/api/auth/refresh", GetParam().status, GetParam().body);
  const auto refreshed = refresh_session(client, "refresh.token_123");
  ASSERT_EQ(refreshed.has_value(), !GetParam().failure);
  if (!refreshed) {
    EXPECT_EQ(refreshed.error(), *GetParam().failure);
  }
}

// A reply with a new access token alone is a bad reply, not a success that leaves the caller with
// its old refresh token.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshReplyTest,
    testing::Values(ReplyCase{"both", 200, R"({"token":"t","refreshToken":"r"})", std::nullopt},
                    ReplyCase{"no_refresh_token", 200, R"({"token":"t"})", NetFailure::bad_reply},
                    ReplyCase{"token_number", 200, R"({"token":1,"refreshToken":"r"})", NetFailure::bad_reply},
                    ReplyCase{"unauthorized", 401, "", NetFailure::refused},
                    ReplyCase{"server_error", 500, "", NetFailure::unavailable}),
    [](const auto& info) { return info.param.name; });

// A 500 is unavailable whether or not its body is awaited, so the error kind alone proves nothing.
// The elapsed time shows that the call returned on the status.
TEST_F(SigninClientTest, AnErrorStatusIsAnsweredWithoutWaitingForItsBody) {
  server.answer("/api/sso/ticket",
                {500, R"({"ticket":")" + TICKET_16 + R"("})", ScriptedReply::Shape::stalled_body});
  // The steady clock never goes backwards, so a change of the system time during the test cannot
  // distort the measurement.
  const auto start = std::chrono::steady_clock::now();
  const auto ticket = mint_ticket(client, "access");
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), NetFailure::unavailable);
  // Reading the stalled body would take the whole 8 s request limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 7s);
}

// Once a success status has arrived, a body that never completes counts as a bad reply. A server
// that sends no status at all is unavailable instead, as the next test shows.
TEST_F(SigninClientTest, ASuccessWhoseBodyStallsIsABadReplyWithinTheRequestLimit) {
  server.answer("/api/sso/ticket",
                {200, R"({"ticket":")" + TICKET_16 + R"("})", ScriptedReply::Shape::stalled_body});
  const auto start = std::chrono::steady_clock::now();
  const auto ticket = mint_ticket(client, "access");
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), NetFailure::bad_reply);
  // Far above the 8 s request limit to leave room for a slow machine. The line only catches a call
  // with no working limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

TEST_F(SigninClientTest, ASilentServerIsUnavailableWithinTheRequestLimit) {
  // The scripted 200 must have no effect, since the client is not to see any answer.
  server.answer("/api/auth/refresh", {200, "", ScriptedReply::Shape::silent});
  const auto start = std::chrono::steady_clock::now();
  const auto refreshed = refresh_session(client, "refresh.token_123");
  ASSERT_FALSE(refreshed);
  EXPECT_EQ(refreshed.error(), NetFailure::unavailable);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

// Tokens holding a control character, which cannot be put into a header value.
struct UnsendableCase {
  std::string name;
  std::string token;
};

class UnsendableToken : public SigninClientTest,
                        public testing::WithParamInterface<UnsendableCase> {};

// A failed connection is unavailable too, so the error does not show where the call ended. The
// empty request list does: the token was turned down before anything was sent.
TEST_P(UnsendableToken, IsUnavailableWithoutReachingTheServer) {
  const auto ticket = mint_ticket(client, GetParam().token);
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), NetFailure::unavailable);
  EXPECT_TRUE(server.received().empty());
}

// A line feed would end the header line, so the rest of that token would be read as a header of
// its own. The NUL case passes its length of 4 explicitly; built from the bare literal, the string
// would end at the NUL and become "ab", which is an ordinary token.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsendableToken,
    testing::Values(UnsendableCase{"line_feed", "abc\nX-Injected: 1"},
                    UnsendableCase{"carriage_return", "abc\r"},
                    UnsendableCase{"nul", std::string("ab\0c", 4)},
                    UnsendableCase{"delete", "abc\x7F"}),
    [](const auto& info) { return info.param.name; });

// The proxy variables, in either case, that libcurl reads for an https address.
const char* const PROXY_VARIABLES[] = {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                       "no_proxy", "NO_PROXY"};

// The fixture's own client is built before a test sets any proxy variable. The tests here
// therefore make a second client once the environment is ready.
class SigninClientProxy : public SigninClientTest {
 protected:
  test::ConnectProxy proxy;
  // Runs even when an assertion has ended the test early, so no proxy variable reaches a later
  // test in the same process. The variables are removed, not put back to earlier values; removing
  // one that is not set does no harm.
  void TearDown() override {
    for (const char* name : PROXY_VARIABLES) ::unsetenv(name);
  }
  // The "host:port" that a tunnel to the fake server names.
  [[nodiscard]] std::string server_authority() const {
    return server.base_url().substr(std::string_view("https://").size());
  }
};

struct ProxyCase {
  std::string name;
  std::string variable;
};

class SigninClientProxyVariable : public SigninClientProxy,
                                  public testing::WithParamInterface<ProxyCase> {};

TEST_P(SigninClientProxyVariable, SendsTheCallThroughTheProxy) {
  server.answer_json("/api/sso/ticket", 200, R"({"ticket":")" + TICKET_16 + R"("})");
  ::setenv(GetParam().variable.c_str(), proxy.url().c_str(), 1);
  // Built after the variable is set, so it does not matter whether the environment is read when
  // the client is made or when it calls.
  auto proxied = signin_http_client(server.base_url());
  const auto ticket = mint_ticket(proxied, "access");
  ASSERT_TRUE(ticket) << net_failure_word(ticket.error());
  // Exactly one tunnel, and to the fake server. Together with the next line this shows that the
  // request went through the proxy and still arrived at the server.
  EXPECT_EQ(proxy.tunnels(), std::vector<std::string>{server_authority()});
  EXPECT_EQ(server.received("/api/sso/ticket").size(), 1u);
}

// Environment names are case-sensitive, so the two spellings are separate variables and each must
// work with the other unset.
INSTANTIATE_TEST_SUITE_P(Cases, SigninClientProxyVariable,
                         testing::Values(ProxyCase{"https_proxy", "https_proxy"},
                                         ProxyCase{"HTTPS_PROXY", "HTTPS_PROXY"},
                                         ProxyCase{"all_proxy", "all_proxy"},
                                         ProxyCase{"ALL_PROXY", "ALL_PROXY"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SigninClientProxy, ARefusalThroughTheTunnelIsStillRefused) {
  // The proxy's own "200 Connection established" must not pass for the server's answer.
  server.answer_json("/api/sso/ticket", 401, "{}");
  ::setenv("https_proxy", proxy.url().c_str(), 1);
  auto proxied = signin_http_client(server.base_url());
  const auto ticket = mint_ticket(proxied, "access");
  ASSERT_FALSE(ticket);
  // If the proxy's 200 were taken for the status, the body "{}" would be read as a success without
  // a ticket and give a bad reply instead.
  EXPECT_EQ(ticket.error(), NetFailure::refused);
  EXPECT_EQ(proxy.tunnels().size(), 1u);
}

TEST_F(SigninClientProxy, AHostListedInNoProxyIsReachedDirectly) {
  server.answer_json("/api/sso/ticket", 200, R"({"ticket":")" + TICKET_16 + R"("})");
  // One spelling per round. Each is unset at the end of its round, so the second round depends on
  // NO_PROXY alone.
  for (const char* no_proxy : {"no_proxy", "NO_PROXY"}) {
    SCOPED_TRACE(no_proxy);
    ::setenv("HTTPS_PROXY", proxy.url().c_str(), 1);
    ::setenv(no_proxy, "127.0.0.1", 1);
    auto direct = signin_http_client(server.base_url());
    // An expectation rather than an assertion, so a failure with one spelling still lets the other
    // be tried.
    EXPECT_TRUE(mint_ticket(direct, "access"));
    ::unsetenv(no_proxy);
  }
  EXPECT_TRUE(proxy.tunnels().empty());
  // Two requests, one from each round, show that the calls did arrive without the proxy.
  EXPECT_EQ(server.received("/api/sso/ticket").size(), 2u);
}

TEST(SigninClientReach, ARefusedConnectionIsUnavailable) {
  // No fake server is built in this test, so the test authority is set up explicitly before the
  // client is made.
  test::trust_test_ca();
  auto client = signin_http_client(test::closed_port_url());
  const auto ticket = mint_ticket(client, "access");
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), NetFailure::unavailable);
}

TEST(SigninClientReach, AConnectionThatIsNeverCompletedIsGivenUpAtTheConnectLimit) {
  test::trust_test_ca();
  // Must live until the call has ended: while it stands, the connection attempt stays pending
  // instead of being refused.
  const test::FullBacklogListener unreachable;
  auto client = signin_http_client(unreachable.url());
  const auto start = std::chrono::steady_clock::now();
  const auto ticket = mint_ticket(client, "access");
  // Taken right after the call. A connection refused at once would also be unavailable, so the
  // lower bound below is what shows that the time limit ended the attempt.
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), NetFailure::unavailable);
  // The connect limit is 4 s; the 8 s limit of the whole call would end it only later.
  EXPECT_GT(took, 3s) << "the connection was not left hanging";
  // Lies between the two limits: giving up after 4 s passes, and waiting out the whole 8 s fails.
  EXPECT_LT(took, 6s);
}

TEST(SigninClientTrust, AServerOutsideTheTrustedCertificatesIsUnavailable) {
  FakeSigninServer server;
  server.answer_json("/api/sso/ticket", 200, R"({"ticket":")" + TICKET_16 + R"("})");
  ::setenv("SSL_CERT_FILE", test::test_ca().other_ca_file.c_str(), 1);
  // Made only after SSL_CERT_FILE names an authority that did not issue the server's certificate.
  auto client = signin_http_client(server.base_url());
  const auto ticket = mint_ticket(client, "access");
  ASSERT_FALSE(ticket);
  EXPECT_EQ(ticket.error(), NetFailure::unavailable);
  // The TLS handshake fails before any HTTP is sent, so the access token does not leave the
  // client.
  EXPECT_TRUE(server.received().empty());
}

// SSL_CERT_FILE is unset first, so the trust has to come from the directory alone.
TEST(SigninClientTrust, ACertificateDirectoryIsHonoured) {
  FakeSigninServer server;
  server.answer_json("/api/sso/ticket", 200, R"({"ticket":")" + TICKET_16 + R"("})");
  ::unsetenv("SSL_CERT_FILE");
  ::setenv("SSL_CERT_DIR", test::test_ca().ca_dir.c_str(), 1);
  auto client = signin_http_client(server.base_url());
  // Checked apart from the call, so a failure shows whether the setup or the request went wrong.
  EXPECT_TRUE(client.configured());
  EXPECT_TRUE(mint_ticket(client, "access"));
}

}  // namespace
}  // namespace orvik::signin
