/*
 * Encodes byte by byte without decoding, so a multi-byte character gives one escape for each byte:
 * "é" (C3 A9) becomes "%C3%A9".
 */
#include "url/percent_encode_component.h"

namespace orvik::signin {
namespace {

constexpr bool is_unreserved(unsigned char byte) noexcept {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

std::string percent_encode_component(std::string_view text) {
  static constexpr std::string_view hex = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    // Where char is signed, 0xC3 would be negative and the shift below would yield a negative
    // index.
    const auto byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte)) {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      encoded.push_back(hex[byte >> 4]);
      encoded.push_back(hex[byte & 0xF]);
    }
  }
  return encoded;
}

}  // namespace orvik::signin
