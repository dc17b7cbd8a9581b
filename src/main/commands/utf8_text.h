// Small UTF-8 text rules the commands need: counting scalar values, Unicode white space, and
// turning arbitrary bytes into text a page can be handed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvik::shell {

// The longest prefix of `text` (valid UTF-8) that holds at most `count` scalar values.
[[nodiscard]] std::string_view first_scalars(std::string_view text, std::size_t count) noexcept;

// True for the code points of the Unicode White_Space property.
[[nodiscard]] bool is_unicode_white_space(char32_t c) noexcept;

// `text` (valid UTF-8) without leading and trailing Unicode white space.
[[nodiscard]] std::string_view trim_unicode_white_space(std::string_view text) noexcept;

// `bytes` as UTF-8, each maximal ill-formed sequence replaced by U+FFFD.
[[nodiscard]] std::string utf8_lossy(std::string_view bytes);

}  // namespace orvik::shell
