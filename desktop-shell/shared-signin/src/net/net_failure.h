// The failure of one ticket, client-session or refresh call to the sign-in server.
#pragma once

#include <cstdint>
#include <string_view>

#include "signin_failure.h"

namespace orvik::signin {

enum class NetFailure : std::uint8_t {
  refused = 0,      // the reply's status is 401 or 403
  unavailable = 1,  // nothing sent or no reply, or any other status outside 2xx
  bad_reply = 2,    // a 2xx reply that cannot be read whole, is not JSON or lacks a field
};

// "refused", "unavailable" or "bad-reply".
[[nodiscard]] std::string_view net_failure_word(NetFailure failure) noexcept;

// How the sign-in jobs report a server failure.
[[nodiscard]] SigninFailure to_signin_failure(NetFailure failure) noexcept;

}  // namespace orvik::signin
