// Unicode rules that need ICU, over UTF-8 text that the start-up reads from the environment.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvik::shell {

// Full Unicode lower-casing, the same in every locale.
[[nodiscard]] std::string to_unicode_lower(std::string_view text);

// An environment variable as UTF-8 text: absent when unset or not valid UTF-8.
[[nodiscard]] std::optional<std::string> env_text(const char* name);

}  // namespace orvik::shell
