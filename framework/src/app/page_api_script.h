// The page API as one script: the core, then the modules, with the invoke key in place.
#pragma once

#include <string>
#include <string_view>

namespace fw::detail {

// The token in the core script that stands for the key (a string literal replaces it).
inline constexpr std::string_view kKeyPlaceholder = "__FW_INVOKE_KEY__";

[[nodiscard]] std::string page_api_script(std::string_view invoke_key);

}  // namespace fw::detail
