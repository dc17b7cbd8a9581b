/*
 * Walks bytes one UTF-8 sequence at a time, with sequence_length deciding how far to move. The
 * validity check stops at the first bad sequence, while the appending function writes a
 * replacement character and carries on after the bad bytes.
 */
#include "utf8.h"

#include <cstddef>

namespace fw::url::detail {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `i`, or 0 with `invalid_length` set to the length of
// the maximal subpart to replace (at least 1).
std::size_t sequence_length(std::string_view s, std::size_t i, std::size_t& invalid_length) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  invalid_length = 1;
  if (b0 < 0x80) return 1;
  std::size_t need = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    // Only the second byte gets a narrower range: E0 80 80 would be an overlong form, so A0 is the
    // least value allowed after E0.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return 0;
    const auto b = static_cast<unsigned char>(s[i + k]);
    const unsigned char min = k == 1 ? lo : 0x80;
    const unsigned char max = k == 1 ? hi : 0xBF;
    if (b < min || b > max) return 0;
    // Counts the bytes accepted so far. For E2 82 41 it is 2 when 41 fails, so one replacement
    // stands for E2 82 and 41 is read afresh.
    invalid_length = k + 1;
  }
  return need + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) noexcept {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t invalid = 0;
    const std::size_t n = sequence_length(bytes, i, invalid);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

void append_replacing_invalid_utf8(std::string_view bytes, std::string& out) {
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t invalid = 0;
    const std::size_t n = sequence_length(bytes, i, invalid);
    if (n == 0) {
      out.append(kReplacement);
      i += invalid;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
}

}  // namespace fw::url::detail
