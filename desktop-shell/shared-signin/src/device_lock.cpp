#include "device_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>
#include <thread>

#include "detail/own_directory.h"
#include "detail/takeover_guard.h"

namespace orvik::signin {
namespace {

using namespace std::chrono_literals;

constexpr auto STALE_AFTER = 20s;
constexpr auto RETRY_PAUSE = 40ms;
// A guard holder is inside for a few system calls; past this, a release deletes its file
// without the guard rather than leave every shell waiting for the file to go stale.
constexpr auto RELEASE_PATIENCE = 1s;

std::unexpected<LockError> file_system_error(std::string description) {
  return std::unexpected(LockError{LockError::Kind::file_system, std::move(description)});
}

std::chrono::nanoseconds since_epoch(const timespec& time) noexcept {
  return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// A lock file whose modification time cannot be read, or lies in the future, is not stale.
bool is_stale(int dir_fd) noexcept {
  struct stat status{};
  if (::fstatat(dir_fd, DEVICE_LOCK_FILE.data(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  return since_epoch(now) - since_epoch(status.st_mtim) > STALE_AFTER;
}

// True when the stale file is gone (deleted by us or by a competitor).
bool remove_stale(int dir_fd) noexcept {
  return ::unlinkat(dir_fd, DEVICE_LOCK_FILE.data(), 0) == 0 || errno == ENOENT;
}

// The new lock file, open; or the errno of the failed creation (EEXIST: the lock is taken).
std::expected<fw::glib::UniqueFd, int> create_lock_file(int dir_fd) noexcept {
  int fd = -1;
  do {
    fd = ::openat(dir_fd, DEVICE_LOCK_FILE.data(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::unexpected(errno);
  fw::glib::UniqueFd file(fd);
  // Nobody reads the holder's id; it is there for people looking at a stuck lock.
  (void)detail::write_all(file.get(), std::to_string(::getpid()) + "\n");
  return file;
}

// Replaces a lock file that looked stale. Processes that saw the same old file queue on the
// guard, and each one judges the file again once inside: only the first finds it stale, the
// others find its fresh successor. EEXIST when the lock stays taken, also when the guard is
// busy (someone is taking it over right now) or cannot be had at all, so that the caller
// waits as for any held lock and an undeletable file cannot make it spin.
std::expected<fw::glib::UniqueFd, int> take_over_stale(int dir_fd) noexcept {
  const auto guard = detail::take_takeover_guard(dir_fd, std::chrono::nanoseconds::zero());
  if (!guard || !is_stale(dir_fd) || !remove_stale(dir_fd)) return std::unexpected(EEXIST);
  return create_lock_file(dir_fd);
}

// True while the name in the directory still leads to the file we created.
bool still_names_our_file(int dir_fd, int file_fd) noexcept {
  struct stat ours{};
  struct stat named{};
  return ::fstat(file_fd, &ours) == 0 &&
         ::fstatat(dir_fd, DEVICE_LOCK_FILE.data(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ours.st_dev == named.st_dev && ours.st_ino == named.st_ino;
}

}  // namespace

DeviceLock::DeviceLock(std::filesystem::path path, fw::glib::UniqueFd dir,
                       fw::glib::UniqueFd file) noexcept
    : path_(std::move(path)), dir_(std::move(dir)), file_(std::move(file)), held_(true) {}

DeviceLock::DeviceLock(DeviceLock&& other) noexcept
    : path_(std::move(other.path_)),
      dir_(std::move(other.dir_)),
      file_(std::move(other.file_)),
      held_(std::exchange(other.held_, false)) {}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    release_device_lock(*this);
    path_ = std::move(other.path_);
    dir_ = std::move(other.dir_);
    file_ = std::move(other.file_);
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

DeviceLock::~DeviceLock() { release_device_lock(*this); }

std::expected<DeviceLock, LockError> acquire_device_lock(const std::filesystem::path& dir,
                                                         std::chrono::nanoseconds wait) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return file_system_error(error.message());
  auto dir_fd = detail::open_own_directory(dir);
  if (!dir_fd) return file_system_error(std::move(dir_fd.error()));
  (void)::fchmod(dir_fd->get(), 0700);

  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    auto file = create_lock_file(dir_fd->get());
    if (!file && file.error() == EEXIST && is_stale(dir_fd->get())) {
      file = take_over_stale(dir_fd->get());
    }
    if (file) return DeviceLock(dir / DEVICE_LOCK_FILE, std::move(*dir_fd), std::move(*file));
    if (file.error() != EEXIST) {
      return file_system_error(std::system_category().message(file.error()));
    }
    if (std::chrono::steady_clock::now() - start >= wait) {
      return std::unexpected(LockError{LockError::Kind::timeout, {}});
    }
    std::this_thread::sleep_for(RETRY_PAUSE);
  }
}

void release_device_lock(DeviceLock& lock) noexcept {
  if (!lock.held_) return;
  {
    // Held across the check and the deletion, so that no takeover can slip in between.
    const auto guard = detail::take_takeover_guard(lock.dir_.get(), RELEASE_PATIENCE);
    if (still_names_our_file(lock.dir_.get(), lock.file_.get())) {
      (void)::unlinkat(lock.dir_.get(), DEVICE_LOCK_FILE.data(), 0);
    }
  }
  lock.held_ = false;
  lock.file_.reset();
  lock.dir_.reset();
}

}  // namespace orvik::signin
