// Percent-encoding of one query value of the session hand-off address.
#pragma once

#include <string>
#include <string_view>

namespace orvik::signin {

// Every byte but A-Z a-z 0-9 - . _ ~ becomes "%" and two uppercase hex digits.
[[nodiscard]] std::string percent_encode_component(std::string_view text);

}  // namespace orvik::signin
