// Whether the speech program is installed, asked anew on every call.
#pragma once

#include <optional>
#include <string_view>

namespace orvik::shell {

// "spd-say" when `which spd-say` could be started and exited with status 0, else nothing.
// Blocks until `which` ends.
[[nodiscard]] std::optional<std::string_view> speech_backend();

}  // namespace orvik::shell
