// IPv6 hosts: 16-bit groups with "::" compression and an optional IPv4 tail, serialized in the
// shortest form with the longest run of zero groups compressed.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "code_points.h"
#include "host.h"

namespace fw::url::detail {

// URL Standard #concept-ipv6-parser
std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
  // Groups that the input never fills, such as those "::" stands for, keep this zero.
  Ipv6Address address{};
  std::size_t group_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  const auto c = [&]() -> int {
    return pointer < input.size() ? static_cast<unsigned char>(input[pointer]) : -1;
  };
  const auto remaining_starts_with = [&](char ch) {
    return pointer + 1 < input.size() && input[pointer + 1] == ch;
  };
  constexpr int kEof = -1;

  // Step 5: a leading "::".
  if (c() == ':') {
    if (!remaining_starts_with(':')) return std::nullopt;
    pointer += 2;
    // The increment leaves one zero group behind, so "::" stands for at least one group;
    // `compress` is the index of the first group after it.
    compress = ++group_index;
  }
  // Step 6.
  while (c() != kEof) {
    if (group_index == 8) return std::nullopt;
    // The separator after a group is consumed with that group, so a ':' seen here is the second
    // one of a "::".
    if (c() == ':') {
      if (compress) return std::nullopt;
      ++pointer;
      compress = ++group_index;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    // At most four digits are taken, so `value` fits 16 bits; a fifth one is refused below as an
    // unexpected character.
    while (length < 4 && c() != kEof && is_hex_digit(static_cast<unsigned char>(c()))) {
      value = value * 0x10 + hex_value(static_cast<unsigned char>(c()));
      ++pointer;
      ++length;
    }
    if (c() == '.') {
      // Step 6.5: an IPv4 address in the last two groups.
      if (length == 0) return std::nullopt;
      // The digits were read as hexadecimal; go back and read them again as decimal.
      pointer -= length;
      // The tail fills two groups, so the last index it can start at is 6.
      if (group_index > 6) return std::nullopt;
      int numbers_seen = 0;
      while (c() != kEof) {
        std::optional<unsigned> ipv4_part;
        if (numbers_seen > 0) {
          if (c() == '.' && numbers_seen < 4) {
            ++pointer;
          } else {
            return std::nullopt;
          }
        }
        if (c() == kEof || !is_digit(static_cast<unsigned char>(c()))) return std::nullopt;
        while (c() != kEof && is_digit(static_cast<unsigned char>(c()))) {
          const unsigned number = static_cast<unsigned>(c() - '0');
          if (!ipv4_part) {
            ipv4_part = number;
          } else if (*ipv4_part == 0) {
            return std::nullopt;  // leading zero
          } else {
            ipv4_part = *ipv4_part * 10 + number;
          }
          // Checked after each digit, so a long run of digits cannot overflow.
          if (*ipv4_part > 255) return std::nullopt;
          ++pointer;
        }
        // Two parts make one group: 192 then 168 gives 192 * 0x100 + 168 = 0xC0A8, and the index
        // moves on after parts 2 and 4.
        address[group_index] = static_cast<std::uint16_t>(address[group_index] * 0x100 + *ipv4_part);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++group_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    }
    if (c() == ':') {
      ++pointer;
      // "1:" fails here, while "1::" goes on because another ':' follows.
      if (c() == kEof) return std::nullopt;
    } else if (c() != kEof) {
      return std::nullopt;
    }
    address[group_index] = static_cast<std::uint16_t>(value);
    ++group_index;
  }
  // Steps 7 and 8.
  if (compress) {
    // Moves the groups written after "::" to the end. For "1::2", `compress` is 2 and
    // `group_index` 3, so one swap exchanges address[2] and address[7].
    std::size_t swaps = group_index - *compress;
    group_index = 7;
    while (group_index != 0 && swaps > 0) {
      std::swap(address[group_index], address[*compress + swaps - 1]);
      --group_index;
      --swaps;
    }
  } else if (group_index != 8) {
    return std::nullopt;
  }
  return address;
}

namespace {

// URL Standard: finding the IPv6 address compressed index (the longest run of zeros)
std::optional<std::size_t> find_compressed_group_index(const Ipv6Address& address) {
  std::optional<std::size_t> longest_index;
  // Starting at 1 keeps a single zero group from being compressed, and the strict comparisons let
  // the first of equally long runs win.
  std::size_t longest_size = 1;
  std::optional<std::size_t> found_index;
  std::size_t found_size = 0;
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (address[i] != 0) {
      if (found_size > longest_size) {
        longest_index = found_index;
        longest_size = found_size;
      }
      found_index.reset();
      found_size = 0;
    } else {
      if (!found_index) found_index = i;
      ++found_size;
    }
  }
  // A run that reaches the last group was not closed inside the loop.
  if (found_size > longest_size) return found_index;
  return longest_index;
}

}  // namespace

// URL Standard #concept-ipv6-serializer
void serialize_ipv6(const Ipv6Address& address, std::string& out) {
  const std::optional<std::size_t> compress = find_compressed_group_index(address);
  bool ignore0 = false;
  constexpr std::string_view kHex = "0123456789abcdef";
  for (std::size_t i = 0; i < address.size(); ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (compress == i) {
      // After group 0 the previous group has already written one ':', so one more completes the
      // "::".
      out.append(i == 0 ? "::" : ":");
      ignore0 = true;
      continue;
    }
    const unsigned group = address[i];
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned digit = (group >> shift) & 0xF;
      // Leading zeros are skipped, but the last digit is written even when the group is 0.
      if (digit != 0 || started || shift == 0) {
        out.push_back(kHex[digit]);
        started = true;
      }
    }
    if (i != 7) out.push_back(':');
  }
}

}  // namespace fw::url::detail
