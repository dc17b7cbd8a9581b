// Turning a sign-in server reply into its JSON value.
#pragma once

#include <expected>
#include <nlohmann/json.hpp>

#include "net/net_failure.h"
#include "net/signin_http_client.h"

namespace orvik::signin {

// 401/403: refused; any other status outside 2xx: unavailable (the body is never read);
// a 2xx body that was not read whole or is not one JSON value with white space around it and
// nothing else (a byte-order mark included): bad_reply.
[[nodiscard]] std::expected<nlohmann::json, NetFailure> read_json_reply(const HttpReply& reply);

}  // namespace orvik::signin
