// The shared sign-in's log: one line on standard error per event, prefixed "[orvik-signin] ".
// Callers pass fixed texts and failure words only; never a token, ticket or address with one.
#pragma once

#include <string_view>

namespace orvik::signin {

void signin_log(std::string_view text) noexcept;

}  // namespace orvik::signin
