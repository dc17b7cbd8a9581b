#include "detail/own_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace orvik::signin::detail {

std::string errno_text() { return std::system_category().message(errno); }

std::expected<fw::glib::UniqueFd, std::string> open_own_directory(const std::filesystem::path& dir) {
  fw::glib::UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    if (errno == ELOOP) return std::unexpected("sign-in directory is a symbolic link");
    return std::unexpected(errno_text());
  }
  struct stat status{};
  if (::fstat(fd.get(), &status) != 0) return std::unexpected(errno_text());
  if (!S_ISDIR(status.st_mode)) return std::unexpected("sign-in directory is not a directory");
  if (status.st_uid != ::geteuid()) {
    return std::unexpected("sign-in directory belongs to another user");
  }
  return fd;
}

bool write_all(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace orvik::signin::detail
