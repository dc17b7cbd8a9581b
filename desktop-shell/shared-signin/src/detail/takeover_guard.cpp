/*
 * Opens or creates the guard file and polls a non-blocking flock on it until the lock is won or
 * the patience is spent.
 */
#include "detail/takeover_guard.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <thread>

namespace orvik::signin::detail {

std::optional<TakeoverGuard> take_takeover_guard(int dir_fd,
                                                 std::chrono::nanoseconds patience) noexcept {
  fw::glib::UniqueFd file(::openat(dir_fd, TAKEOVER_GUARD_FILE.data(),
                                   O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!file) return std::nullopt;
  const auto give_up = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) return TakeoverGuard(std::move(file));
    if (errno == EINTR) continue;
    // The clock is checked after a try, so a patience of zero still makes one attempt. Errors
    // other than a held lock give up at once.
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= give_up) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace orvik::signin::detail
