// Whether this shell takes part in the shared sign-in.
#pragma once

namespace orvik::signin {

// Off only when ORVIK_SHARED_SIGNIN, trimmed of Unicode white space, is exactly "0". Read
// afresh at each call.
[[nodiscard]] bool shared_signin_enabled();

}  // namespace orvik::signin
