// The four sign-in server calls. All are POSTs of a compact JSON body to SIGNIN_BASE_URL (the
// client's base) followed by the call's path; a body with several keys has them sorted.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "net/net_failure.h"
#include "net/signin_http_client.h"

namespace orvik::signin {

// What a client session gives: the user, an access token and a refresh token.
struct SessionReply {
  std::string user_id;  // the `id` inside `user`
  std::string token;
  std::string refresh_token;
};

// What a refresh gives: a new access token and the rotated refresh token.
struct RefreshReply {
  std::string token;
  std::string refresh_token;
};

// "/api/sso/ticket" with the access token as bearer and {"panel":"tiro-desktop"}: a one-time
// ticket of at least 16 bytes, returned whole.
[[nodiscard]] std::expected<std::string, NetFailure> mint_ticket(SigninHttpClient& client,
                                                                 std::string_view access_token);

// "/api/sso/client-session" with {"ticket":..}: the session; `user.id` must be a non-empty
// string, `token` and `refreshToken` strings.
[[nodiscard]] std::expected<SessionReply, NetFailure> exchange_ticket(SigninHttpClient& client,
                                                                      std::string_view ticket);

// "/api/auth/refresh" with {"refreshToken":..}: `token` and `refreshToken`, both strings.
[[nodiscard]] std::expected<RefreshReply, NetFailure> refresh_session(
    SigninHttpClient& client, std::string_view refresh_token);

// "/api/auth/logout" with {"everywhere":true,"refreshToken":..}. The outcome is not looked at
// and the reply's body is never read: a sign-out goes on whatever the server says.
void send_logout_everywhere(SigninHttpClient& client, std::string_view refresh_token) noexcept;

}  // namespace orvik::signin
