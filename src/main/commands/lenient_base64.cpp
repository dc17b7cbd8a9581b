#include "lenient_base64.h"

#include <array>
#include <cstdint>

namespace orvik::shell {
namespace {

constexpr std::uint8_t skip = 0x40;
constexpr std::uint8_t end = 0x41;
constexpr std::uint8_t bad = 0x42;

constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> table{};
  table.fill(bad);
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  for (const char c : {'\t', '\n', '\r', ' '}) table[static_cast<unsigned char>(c)] = skip;
  table['='] = end;
  return table;
}

constexpr std::array<std::uint8_t, 256> table = make_table();
static_assert(table['A'] == 0 && table['/'] == 63 && table['-'] == bad && table['\v'] == bad);

}  // namespace

std::expected<void, std::string> decode_lenient_base64(std::string_view text,
                                                       std::vector<unsigned char>& out) {
  const std::size_t start = out.size();
  out.resize(start + text.size() / 4 * 3 + 3);
  unsigned char* write = out.data() + start;
  const auto* read = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const stop = read + text.size();
  std::uint32_t buffer = 0;
  int bits = 0;
  while (read < stop) {
    // OPTIMIZATION: with no bits pending, four alphabet bytes in a row are three whole bytes.
    if (bits == 0 && stop - read >= 4) {
      const std::uint32_t a = table[read[0]], b = table[read[1]], c = table[read[2]],
                          d = table[read[3]];
      if ((a | b | c | d) < 64) {
        const std::uint32_t quad = a << 18 | b << 12 | c << 6 | d;
        write[0] = static_cast<unsigned char>(quad >> 16);
        write[1] = static_cast<unsigned char>(quad >> 8);
        write[2] = static_cast<unsigned char>(quad);
        write += 3;
        read += 4;
        continue;
      }
    }
    const std::uint8_t value = table[*read++];
    if (value < 64) {
      buffer = buffer << 6 | value;
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        *write++ = static_cast<unsigned char>(buffer >> bits);
        buffer &= (1u << bits) - 1;
      }
    } else if (value == end) {
      break;
    } else if (value == bad) {
      out.resize(start);
      return std::unexpected(std::string("bad base64"));
    }
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
  return {};
}

}  // namespace orvik::shell
