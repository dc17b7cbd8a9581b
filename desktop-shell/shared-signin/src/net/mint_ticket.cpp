#include "net/json_body.h"
#include "net/read_json_reply.h"
#include "net/signin_calls.h"

namespace orvik::signin {

std::expected<std::string, NetFailure> mint_ticket(SigninHttpClient& client,
                                                   std::string_view access_token) {
  auto reply = client.post_json("/api/sso/ticket", detail::json_body({{"panel", "tiro-desktop"}}),
                                access_token);
  if (!reply) return std::unexpected(reply.error());
  const auto value = read_json_reply(*reply);
  if (!value) return std::unexpected(value.error());
  const std::string* ticket = detail::string_member(*value, "ticket");
  if (ticket == nullptr || ticket->size() < 16) return std::unexpected(NetFailure::bad_reply);
  return *ticket;
}

}  // namespace orvik::signin
