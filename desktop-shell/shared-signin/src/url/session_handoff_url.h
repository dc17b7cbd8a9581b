// The sign-in server's session hand-off address, which signs the page in with a one-time
// ticket and sends it on to a path of the same site.
#pragma once

#include <string>
#include <string_view>

#include "net/signin_base_url.h"

namespace orvik::signin {

// `base_url` + "/api/sso/session?ticket=" + encoded ticket + "&next=" + encoded path. Both
// values are passed unencoded.
[[nodiscard]] std::string session_handoff_url(std::string_view ticket, std::string_view next_path,
                                              std::string_view base_url = SIGNIN_BASE_URL);

}  // namespace orvik::signin
