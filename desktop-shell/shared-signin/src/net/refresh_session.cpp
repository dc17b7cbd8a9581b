#include "net/json_body.h"
#include "net/read_json_reply.h"
#include "net/signin_calls.h"

namespace orvik::signin {

std::expected<RefreshReply, NetFailure> refresh_session(SigninHttpClient& client,
                                                        std::string_view refresh_token) {
  auto reply = client.post_json("/api/auth/refresh",
                                detail::json_body({{"refreshToken", refresh_token}}));
  if (!reply) return std::unexpected(reply.error());
  const auto value = read_json_reply(*reply);
  if (!value) return std::unexpected(value.error());
  const std::string* token = detail::string_member(*value, "token");
  const std::string* rotated = detail::string_member(*value, "refreshToken");
  if (token == nullptr || rotated == nullptr) return std::unexpected(NetFailure::bad_reply);
  return RefreshReply{*token, *rotated};
}

}  // namespace orvik::signin
