#include "net/json_body.h"
#include "net/read_json_reply.h"
#include "net/signin_calls.h"

namespace orvik::signin {

std::expected<SessionReply, NetFailure> exchange_ticket(SigninHttpClient& client,
                                                        std::string_view ticket) {
  auto reply =
      client.post_json("/api/sso/client-session", detail::json_body({{"ticket", ticket}}));
  if (!reply) return std::unexpected(reply.error());
  const auto value = read_json_reply(*reply);
  if (!value) return std::unexpected(value.error());
  const auto user = value->find("user");  // end() as well when the reply is no object
  const std::string* user_id = user != value->end() ? detail::string_member(*user, "id") : nullptr;
  const std::string* token = detail::string_member(*value, "token");
  const std::string* refresh_token = detail::string_member(*value, "refreshToken");
  if (user_id == nullptr || user_id->empty() || token == nullptr || refresh_token == nullptr) {
    return std::unexpected(NetFailure::bad_reply);
  }
  return SessionReply{*user_id, *token, *refresh_token};
}

}  // namespace orvik::signin
