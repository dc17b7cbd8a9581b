#include "signin_log.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace orvik::signin {

void signin_log(std::string_view text) noexcept {
  try {
    std::string line;
    line.reserve(text.size() + 16);
    line.append("[orvik-signin] ").append(text).push_back('\n');
    // One write per line keeps lines from several threads and processes from interleaving.
    std::string_view rest = line;
    while (!rest.empty()) {
      const ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
  } catch (...) {
    // Out of memory while logging: the line is lost, the operation goes on.
  }
}

}  // namespace orvik::signin
