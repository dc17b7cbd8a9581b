// UTF-8 checks and Unicode white-space trimming for texts that come from the environment,
// files and pages.
#pragma once

#include <string_view>

namespace orvik::signin {

[[nodiscard]] bool is_valid_utf8(std::string_view text) noexcept;

// `text` without the Unicode White_Space characters at both ends. Bytes that do not form
// valid UTF-8 are never white space, so trimming stops at them.
[[nodiscard]] std::string_view trim_unicode_whitespace(std::string_view text) noexcept;

// True when nothing but Unicode white space is left after trimming.
[[nodiscard]] bool is_blank(std::string_view text) noexcept;

}  // namespace orvik::signin
