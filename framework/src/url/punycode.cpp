// RFC 3492, section 6.2 (decoding procedure) with the bootstring parameters of section 5.
#include "punycode.h"

#include <cstdint>
#include <vector>

namespace fw::url::detail {
namespace {

constexpr std::uint32_t kBase = 36;
constexpr std::uint32_t kTMin = 1;
constexpr std::uint32_t kTMax = 26;
constexpr std::uint32_t kSkew = 38;
constexpr std::uint32_t kDamp = 700;
constexpr std::uint32_t kInitialBias = 72;
constexpr std::uint32_t kInitialN = 128;
// Every check against this limit comes before the arithmetic it protects, so the 32-bit sums and
// products below cannot wrap.
constexpr std::uint32_t kMaxInt = 0x7FFFFFFF;

// Computes the bias for the next number from the size of the last one, `delta`; `num_points`
// already counts the code point about to be inserted. For delta 869, 7 points and the first call:
// 869 / 700 = 1, the loop is skipped, and 36 * 1 / (1 + 38) gives 0.
std::uint32_t adapt(std::uint32_t delta, std::uint32_t num_points, bool first_time) {
  delta = first_time ? delta / kDamp : delta / 2;
  delta += delta / num_points;
  std::uint32_t k = 0;
  while (delta > ((kBase - kTMin) * kTMax) / 2) {
    delta /= kBase - kTMin;
    k += kBase;
  }
  return k + (((kBase - kTMin + 1) * delta) / (delta + kSkew));
}

// Letters of either case are 0 to 25 and the digits '0' to '9' are 26 to 35.
std::optional<std::uint32_t> digit_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0' + 26);
  if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A');
  return std::nullopt;
}

// Expects a scalar value; the decoder rejects surrogates and values above 0x10FFFF before they get
// here. 0xFC becomes the bytes C3 BC.
void append_utf8(std::uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

// Example: "mnchen-3ya" starts as "mnchen"; the digits 29, 24, 0 give i = 29 + 24 * 35 = 869. With
// count 7, n becomes 128 + 124 = 252 (U+00FC) and i becomes 1, which yields "münchen".
std::optional<std::string> punycode_decode_to_utf8(std::string_view input) {
  std::vector<std::uint32_t> output;
  // Basic code points come before the last delimiter.
  const std::size_t delimiter = input.rfind('-');
  std::size_t in = 0;
  if (delimiter != std::string_view::npos) {
    for (std::size_t j = 0; j < delimiter; ++j) {
      const auto c = static_cast<unsigned char>(input[j]);
      if (c >= 0x80) return std::nullopt;
      output.push_back(c);
    }
    in = delimiter + 1;
  }
  std::uint32_t n = kInitialN;
  std::uint32_t i = 0;
  std::uint32_t bias = kInitialBias;
  while (in < input.size()) {
    const std::uint32_t old_i = i;
    std::uint32_t w = 1;
    for (std::uint32_t k = kBase;; k += kBase) {
      // The input ended in the middle of a number.
      if (in >= input.size()) return std::nullopt;
      const auto digit = digit_value(input[in++]);
      if (!digit) return std::nullopt;
      if (*digit > (kMaxInt - i) / w) return std::nullopt;
      i += *digit * w;
      const std::uint32_t t = k <= bias ? kTMin : (k >= bias + kTMax ? kTMax : k - bias);
      // A digit below the threshold `t` is the last one of its number.
      if (*digit < t) break;
      if (w > kMaxInt / (kBase - t)) return std::nullopt;
      w *= kBase - t;
    }
    const auto count = static_cast<std::uint32_t>(output.size() + 1);
    bias = adapt(i - old_i, count, old_i == 0);
    if (i / count > kMaxInt - n) return std::nullopt;
    // `i` counts steps through all insert positions: each full pass over `count` positions raises
    // the code point by one, and the remainder is the position.
    n += i / count;
    i %= count;
    if (n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF) || n < 0x80) return std::nullopt;
    output.insert(output.begin() + i, n);
    // The next number counts from just after the inserted code point. This also keeps `i` above 0,
    // so `old_i == 0` holds only in the first round.
    ++i;
  }
  std::string utf8;
  for (std::uint32_t cp : output) append_utf8(cp, utf8);
  return utf8;
}

}  // namespace fw::url::detail
