/*
 * Opens a directory without following a link first, and retries through the link only where
 * signin_dir_may_be_a_link allows it. Both paths end in check_own, which inspects the open
 * descriptor rather than the path, so a directory swapped in later under the same name cannot
 * change what was checked.
 */
#include "detail/own_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "signin_dir.h"

namespace orvik::signin::detail {

std::string errno_text() { return std::system_category().message(errno); }

namespace {

constexpr int DIRECTORY_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::expected<fw::glib::UniqueFd, std::string> check_own(fw::glib::UniqueFd fd, bool linked) {
  struct stat status{};
  if (::fstat(fd.get(), &status) != 0) return std::unexpected(errno_text());
  if (!S_ISDIR(status.st_mode)) return std::unexpected("sign-in directory is not a directory");
  if (status.st_uid != ::geteuid()) {
    return std::unexpected("sign-in directory belongs to another user");
  }
  // Write bits count only behind a link: mode 0770 passes for a direct open and is refused here,
  // while 0755 passes both.
  if (linked && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return std::unexpected("sign-in directory behind a link is open to others");
  }
  return fd;
}

}  // namespace

std::expected<fw::glib::UniqueFd, std::string> open_own_directory(const std::filesystem::path& dir) {
  fw::glib::UniqueFd fd(::open(dir.c_str(), DIRECTORY_FLAGS | O_NOFOLLOW));
  if (fd) return check_own(std::move(fd), false);
  // A symbolic link fails with ENOTDIR here (ELOOP without O_DIRECTORY), as a file does.
  const int error = errno;
  if ((error != ENOTDIR && error != ELOOP) || !signin_dir_may_be_a_link(dir)) {
    return std::unexpected(std::system_category().message(error));
  }
  fd.reset(::open(dir.c_str(), DIRECTORY_FLAGS));
  if (!fd) return std::unexpected(errno_text());
  return check_own(std::move(fd), true);
}

bool write_all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // Nothing was written, so the same bytes are tried again. A result of 0 counts as failure
    // below, since looping on it might never end.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace orvik::signin::detail
