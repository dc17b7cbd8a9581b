#include "net/read_json_reply.h"

#include "detail/json_text.h"

namespace orvik::signin {

std::expected<nlohmann::json, NetFailure> read_json_reply(const HttpReply& reply) {
  if (reply.status == 401 || reply.status == 403) return std::unexpected(NetFailure::refused);
  if (reply.status < 200 || reply.status > 299) return std::unexpected(NetFailure::unavailable);
  if (!reply.body_complete || detail::starts_with_byte_order_mark(reply.body)) {
    return std::unexpected(NetFailure::bad_reply);
  }
  nlohmann::json value = nlohmann::json::parse(reply.body, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::unexpected(NetFailure::bad_reply);
  return value;
}

}  // namespace orvik::signin
