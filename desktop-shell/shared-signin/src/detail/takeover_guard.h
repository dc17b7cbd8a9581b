// The guard under which the library's own processes delete a device lock file by name. A
// stale file is judged, deleted and replaced while the guard is held, and a release checks
// and deletes its own file under it, so no process can delete a lock that another has just
// created. Creating a lock file needs no guard: O_EXCL never undoes anyone's work.
//
// The guard is an flock on a file beside the lock that is never deleted; the kernel drops it
// when its holder dies, so it can never go stale itself. Peers that know only the lock file
// still exclude each other through it, as before.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "framework/glib/unique_fd.h"

namespace orvik::signin::detail {

inline constexpr std::string_view TAKEOVER_GUARD_FILE = "device.lock.guard";

// Held from a successful take_takeover_guard until it goes out of scope.
class TakeoverGuard {
 public:
  explicit TakeoverGuard(fw::glib::UniqueFd file) noexcept : file_(std::move(file)) {}

 private:
  fw::glib::UniqueFd file_;  // closing it drops the flock
};

// Takes the guard of the directory `dir_fd`, trying again every millisecond for up to
// `patience` (a holder keeps it only for a few system calls); nothing when it stays taken or
// the guard file cannot be opened.
[[nodiscard]] std::optional<TakeoverGuard> take_takeover_guard(
    int dir_fd, std::chrono::nanoseconds patience) noexcept;

}  // namespace orvik::signin::detail
