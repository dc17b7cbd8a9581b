// IPv4 hosts in all the number forms that browsers accept: decimal, octal ("0" prefix) and
// hexadecimal ("0x" prefix), with one to four parts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "code_points.h"
#include "host.h"

namespace fw::url::detail {
namespace {

// Values above this cannot be valid in any position; saturating here keeps the arithmetic
// within 64 bits for inputs of any length.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 40;

struct Ipv4Number {
  std::uint64_t value = 0;
};

// URL Standard #ipv4-number-parser (the validation-error flag is not needed here)
std::optional<Ipv4Number> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  unsigned radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  if (input.empty()) return Ipv4Number{0};
  std::uint64_t value = 0;
  for (char ch : input) {
    const auto c = static_cast<unsigned char>(ch);
    unsigned digit = 0;
    if (radix == 16) {
      if (!is_hex_digit(c)) return std::nullopt;
      digit = hex_value(c);
    } else {
      if (!is_digit(c)) return std::nullopt;
      digit = c - '0';
      if (digit >= radix) return std::nullopt;
    }
    value = value * radix + digit;
    if (value > kSaturated) value = kSaturated;
  }
  return Ipv4Number{value};
}

}  // namespace

// URL Standard #ends-in-a-number-checker
bool ends_in_a_number(std::string_view input) {
  if (!input.empty() && input.back() == '.') input.remove_suffix(1);
  const std::size_t dot = input.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? input : input.substr(dot + 1);
  if (last.empty()) return false;
  bool all_digits = true;
  for (char c : last) all_digits = all_digits && is_digit(static_cast<unsigned char>(c));
  if (all_digits) return true;
  // NOTE: of the other forms only "0x"/"0X" followed by hex digits parses as a number.
  return parse_ipv4_number(last).has_value();
}

// URL Standard #concept-ipv4-parser
std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
  std::array<std::string_view, 4> parts{};
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = input.find('.', start);
    const std::string_view part =
        input.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    const bool last = dot == std::string_view::npos;
    // Step 2: a trailing empty part is dropped when other parts precede it.
    if (!(last && part.empty() && count > 0)) {
      if (count == parts.size()) return std::nullopt;  // step 4: more than four parts
      parts[count++] = part;
    }
    if (last) break;
    start = dot + 1;
  }
  std::array<std::uint64_t, 4> numbers{};
  for (std::size_t i = 0; i < count; ++i) {
    const auto number = parse_ipv4_number(parts[i]);
    if (!number) return std::nullopt;
    numbers[i] = number->value;
  }
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - count));
  if (numbers[count - 1] >= limit) return std::nullopt;
  std::uint64_t ipv4 = numbers[count - 1];
  for (std::size_t i = 0; i + 1 < count; ++i) ipv4 += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(ipv4);
}

// URL Standard #concept-ipv4-serializer
void serialize_ipv4(std::uint32_t address, std::string& out) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned part = (address >> shift) & 0xFF;
    if (part >= 100) out.push_back(static_cast<char>('0' + part / 100));
    if (part >= 10) out.push_back(static_cast<char>('0' + part / 10 % 10));
    out.push_back(static_cast<char>('0' + part % 10));
    if (shift != 0) out.push_back('.');
  }
}

}  // namespace fw::url::detail
