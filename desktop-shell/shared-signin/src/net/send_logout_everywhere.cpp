#include "net/json_body.h"
#include "net/signin_calls.h"

namespace orvik::signin {

void send_logout_everywhere(SigninHttpClient& client, std::string_view refresh_token) noexcept {
  try {
    (void)client.post_json("/api/auth/logout",
                           detail::json_body({{"everywhere", true}, {"refreshToken", refresh_token}}),
                           std::nullopt, SigninHttpClient::ReplyBody::skip);
  } catch (...) {
    // Out of memory before sending: the sign-out still goes on, as after any failed logout.
  }
}

}  // namespace orvik::signin
