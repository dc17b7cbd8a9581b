#include "signin_log.h"

#include <unistd.h>

#include <string>

#include "detail/own_directory.h"

namespace orvik::signin {

void signin_log(std::string_view text) noexcept {
  try {
    std::string line;
    line.reserve(text.size() + 16);
    line.append("[orvik-signin] ").append(text).push_back('\n');
    // One write per line keeps lines from several threads and processes from interleaving.
    (void)detail::write_all(STDERR_FILENO, line);
  } catch (...) {
    // Out of memory while logging: the line is lost, the operation goes on.
  }
}

}  // namespace orvik::signin
