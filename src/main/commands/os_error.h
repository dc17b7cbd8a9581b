// Operating-system errors as the text a page is answered with.
#pragma once

#include <string>

namespace orvik::shell {

// The system's message for `error_number` with its code, e.g.
// "No such file or directory (os error 2)".
[[nodiscard]] std::string os_error_text(int error_number);

}  // namespace orvik::shell
