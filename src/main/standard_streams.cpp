#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "fatal.h"

namespace orvik::shell {
namespace {

bool is_closed(int fd) noexcept { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

void open_null_on(int fd) noexcept {
  // The lowest free number is taken, and every lower one is open by now, so this lands on `fd`.
  // Not close-on-exec: the programs the shell starts inherit the standard streams.
  const int opened = ::open("/dev/null", O_RDWR);
  if (opened == -1) {
    fatal(std::string("unable to open /dev/null for a closed standard stream: ") +
          std::strerror(errno));
  }
  if (opened != fd) {
    const bool moved = ::dup2(opened, fd) == fd;
    const int error = errno;
    ::close(opened);
    if (!moved) fatal(std::string("unable to reopen a standard stream: ") + std::strerror(error));
  }
}

}  // namespace

ClosedStreams keep_standard_streams_open() noexcept {
  const ClosedStreams closed{.output = is_closed(STDOUT_FILENO), .error = is_closed(STDERR_FILENO)};
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (is_closed(fd)) open_null_on(fd);
  }
  return closed;
}

}  // namespace orvik::shell
