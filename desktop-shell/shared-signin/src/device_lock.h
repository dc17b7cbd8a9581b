// The cross-process device lock: a file created exclusively in the sign-in directory. Every
// change of the shared record and every marker write happens while it is held.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "framework/glib/unique_fd.h"

namespace orvik::signin {

inline constexpr std::string_view DEVICE_LOCK_FILE = "device.lock";

// Why the lock was not taken. Every caller reports both kinds as SigninFailure::busy().
struct LockError {
  enum class Kind : std::uint8_t { timeout, file_system };
  Kind kind;
  std::string description;  // the file-system error's text; empty for a timeout
};

// A held lock. Releasing deletes the lock file exactly once: explicitly through
// release_device_lock, or when the guard is destroyed still holding it. Only the very file this
// acquisition created is deleted: a lock held past the stale age may have been taken over,
// and the successor's file under the same name must outlive our release.
class DeviceLock {
 public:
  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock();

  [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
  [[nodiscard]] bool held() const noexcept { return held_; }

 private:
  friend std::expected<DeviceLock, LockError> acquire_device_lock(
      const std::filesystem::path& dir, std::chrono::nanoseconds wait);
  friend void release_device_lock(DeviceLock& lock) noexcept;
  DeviceLock(std::filesystem::path path, fw::glib::UniqueFd dir, fw::glib::UniqueFd file) noexcept;

  std::filesystem::path path_;
  fw::glib::UniqueFd dir_;   // the directory the file was created in
  fw::glib::UniqueFd file_;  // kept open so that its inode cannot be reused while we hold it
  bool held_ = false;
};

// Creates `dir` when missing, restricts it to its owner, and takes the lock, retrying every
// 40 ms until `wait` has passed. A lock file last modified more than 20 s ago was left by a
// process that died and is replaced at once, by one process alone however many find it.
[[nodiscard]] std::expected<DeviceLock, LockError> acquire_device_lock(
    const std::filesystem::path& dir, std::chrono::nanoseconds wait);

// Deletes the lock file when `lock` is held and the name still leads to the file it created (a
// failed deletion is ignored); otherwise nothing.
void release_device_lock(DeviceLock& lock) noexcept;

}  // namespace orvik::signin
