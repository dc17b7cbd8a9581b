/*
 * Decodes, checks, trims and repairs UTF-8 held in byte strings. `decode_utf8` is the core: it
 * reads one sequence from the front, and the other functions step through the text by the length
 * it returns. That length is at least 1 and never exceeds the input, so those loops always advance
 * and end.
 */
#include "framework/text/utf8.h"

#include <algorithm>
#include <array>

namespace fw::text {
namespace {

constexpr bool is_continuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

// The code point that ends `text` (not empty) and its length; U+FFFD when those bytes are not
// one well-formed sequence.
char32_t last_code_point(std::string_view text, std::size_t& length) noexcept {
  // Steps back over at most three continuation bytes to find the lead byte. For "a" then E2 80 83
  // it stops at E2 and yields U+2003 with length 3.
  std::size_t start = text.size() - 1;
  while (start > 0 && text.size() - start < 4 &&
         is_continuation(static_cast<unsigned char>(text[start])))
    --start;
  const Utf8Step step = decode_utf8(text.substr(start));
  length = text.size() - start;
  // The lengths must agree too: "a" followed by a stray 80 decodes as a valid "a" of length 1, but
  // 2 bytes were taken.
  return step.valid && step.length == length ? step.code_point : U'\uFFFD';
}

}  // namespace

// `bytes` must not be empty. For E2 82 AC the value grows from 0x02 to 0x82 to 0x20AC.
Utf8Step decode_utf8(std::string_view bytes) noexcept {
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t length = 0;
  char32_t value = 0;
  // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    value = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    value = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return {U'\uFFFD', 1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    // On failure the length covers just the bytes that fitted. E2 82 41 gives 2, so the "A" is
    // decoded afresh next.
    if (i >= bytes.size()) return {U'\uFFFD', i, false};
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return {U'\uFFFD', i, false};
    value = (value << 6) | (b & 0x3F);
  }
  return {value, length, true};
}

bool is_valid_utf8(std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const Utf8Step step = decode_utf8(bytes);
    if (!step.valid) return false;
    bytes.remove_prefix(step.length);
  }
  return true;
}

bool is_unicode_white_space(char32_t c) noexcept {
  // The White_Space property outside the U+2000 ... U+200A run.
  constexpr std::array<char32_t, 14> scattered = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,
                                                  0x20,   0x85,   0xA0,   0x1680, 0x2028,
                                                  0x2029, 0x202F, 0x205F, 0x3000};
  return (c >= 0x2000 && c <= 0x200A) || std::ranges::find(scattered, c) != scattered.end();
}

std::string_view trim_unicode_white_space(std::string_view text) noexcept {
  while (!text.empty()) {
    const Utf8Step step = decode_utf8(text);
    if (!step.valid || !is_unicode_white_space(step.code_point)) break;
    text.remove_prefix(step.length);
  }
  while (!text.empty()) {
    std::size_t length = 0;
    // Malformed bytes come back as U+FFFD, which is not white space, so trimming stops there.
    if (!is_unicode_white_space(last_code_point(text, length))) break;
    text.remove_suffix(length);
  }
  return text;
}

bool is_blank(std::string_view text) noexcept { return trim_unicode_white_space(text).empty(); }

std::string_view first_scalars(std::string_view text, std::size_t count) noexcept {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    if (is_continuation(static_cast<unsigned char>(text[end]))) continue;
    // Stops at the lead byte after the last wanted one, so a sequence is never cut. "éab" with
    // count 2 gives 3 bytes, "éa".
    if (seen == count) break;
    ++seen;
  }
  return text.substr(0, end);
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const Utf8Step step = decode_utf8(bytes);
    out.append(step.valid ? bytes.substr(0, step.length) : std::string_view("\xEF\xBF\xBD"));
    bytes.remove_prefix(step.length);
  }
  return out;
}

}  // namespace fw::text
