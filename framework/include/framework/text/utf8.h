// UTF-8 rules shared by every layer: validation, decoding, Unicode white space, trimming,
// cutting by scalar values and lossy repair. No locale, no allocation but in utf8_lossy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw::text {

// One UTF-8 sequence at the start of a non-empty `bytes`. A well-formed one gives its code point;
// an ill-formed one gives U+FFFD and the length of its maximal subpart, so that one replacement
// stands for the bytes that could still have begun a valid sequence.
struct Utf8Step {
  char32_t code_point;
  std::size_t length;
  bool valid;
};
[[nodiscard]] Utf8Step decode_utf8(std::string_view bytes) noexcept;

[[nodiscard]] bool is_valid_utf8(std::string_view bytes) noexcept;

// The code points of the Unicode White_Space property.
[[nodiscard]] bool is_unicode_white_space(char32_t c) noexcept;

// `text` without Unicode white space at either end. Bytes that are not valid UTF-8 are never
// white space, so trimming stops at them.
[[nodiscard]] std::string_view trim_unicode_white_space(std::string_view text) noexcept;

// True when nothing but Unicode white space is left after trimming.
[[nodiscard]] bool is_blank(std::string_view text) noexcept;

// The longest prefix of `text` (valid UTF-8) that holds at most `count` scalar values.
[[nodiscard]] std::string_view first_scalars(std::string_view text, std::size_t count) noexcept;

// `bytes` as UTF-8, each maximal ill-formed subpart replaced by U+FFFD.
[[nodiscard]] std::string utf8_lossy(std::string_view bytes);

}  // namespace fw::text
