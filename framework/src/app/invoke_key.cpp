#include "invoke_key.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace fw::detail {

std::expected<std::string, std::string> draw_invoke_key() {
  unsigned char bytes[32];
  std::size_t filled = 0;
  while (filled < sizeof bytes) {
    const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected("getrandom: " + std::string(std::strerror(errno)));
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  key.reserve(2 * sizeof bytes);
  for (unsigned char byte : bytes) {
    key += kHex[byte >> 4];
    key += kHex[byte & 0xf];
  }
  return key;
}

}  // namespace fw::detail
