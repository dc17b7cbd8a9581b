/*
 * Decodes UTF-8 one code point at a time, and builds both the validity check and the white-space
 * trimming on that one strict decoder. A length of 0 reports bad bytes, which fails validation and
 * stops trimming. The trimmed view points into the caller's text, so it lives no longer than that
 * text.
 */
#include "utf8_text.h"

#include <cstddef>
#include <cstdint>

namespace orvik::signin {
namespace {

struct CodePoint {
  char32_t value = 0;
  std::size_t length = 0;  // 0: the bytes at this position are not valid UTF-8
};

constexpr bool is_continuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

// Needs `at` below text.size(), since the lead byte is read before any length check.
CodePoint decode_at(std::string_view text, std::size_t at) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead < 0x80) return {lead, 1};
  // C0 and C1 could only start overlong forms, so two-byte leads begin at C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  if (text.size() - at < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(byte(i))) return {};
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // Rejects overlong forms, surrogates and values past the Unicode range: E0 80 80 decodes to 0,
  // below the 0x800 that three bytes must reach.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {value, length};
}

// The White_Space property of the Unicode character database.
constexpr bool is_unicode_whitespace(char32_t c) noexcept {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

bool is_valid_utf8(std::string_view text) noexcept {
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint point = decode_at(text, at);
    if (point.length == 0) return false;
    at += point.length;
  }
  return true;
}

std::string_view trim_unicode_whitespace(std::string_view text) noexcept {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const CodePoint point = decode_at(text, begin);
    if (point.length == 0 || !is_unicode_whitespace(point.value)) break;
    begin += point.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Walks back over at most three continuation bytes to a possible lead byte. For a trailing C2
    // A0 it stops at C2, which decodes to U+00A0 with length 2, and both bytes go.
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 &&
           is_continuation(static_cast<unsigned char>(text[start]))) {
      --start;
    }
    const CodePoint point = decode_at(text.substr(0, end), start);
    // The code point must end exactly at `end`: in "a" followed by a stray 0x80 the walk reaches
    // "a", whose length 1 is not 2, so trimming stops.
    if (point.length != end - start || !is_unicode_whitespace(point.value)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

bool is_blank(std::string_view text) noexcept { return trim_unicode_whitespace(text).empty(); }

}  // namespace orvik::signin
