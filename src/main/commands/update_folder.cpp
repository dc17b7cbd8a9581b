#include "update_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "os_error.h"

namespace orvik::shell {
namespace {

std::unexpected<std::string> os_failure(int error_number = errno) {
  return std::unexpected(os_error_text(error_number));
}

std::unexpected<std::string> unsafe_folder() {
  return std::unexpected(std::string("unsafe update folder"));
}

std::expected<void, std::string> create_parents(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path(), error);
  if (error) return std::unexpected(os_error_text(error.value()));
  return {};
}

bool is_own_folder(const struct stat& info) noexcept {
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace

std::string update_folder_path() {
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string base = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  return (std::filesystem::path(base) / "orvik-update").string();
}

std::expected<fw::glib::UniqueFd, std::string> open_update_folder(const std::string& folder) {
  if (auto parents = create_parents(folder); !parents) return std::unexpected(parents.error());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return os_failure();
  // Checked on the opened descriptor, so the folder cannot be swapped between check and use.
  fw::glib::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return errno == ENOTDIR || errno == ELOOP ? unsafe_folder() : os_failure();
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return os_failure();
  if (!is_own_folder(info)) return unsafe_folder();
  // Ours but open to others: closed again rather than refused for good. Whatever someone else
  // put in it meanwhile is never launched: install runs a private copy made after this.
  if ((info.st_mode & 07777) != 0700 && ::fchmod(fd.get(), 0700) != 0) return os_failure();
  return fd;
}

std::expected<void, std::string> create_installer_file(int folder_fd, std::string_view name) {
  const std::string file_name(name);
  // O_NONBLOCK: a FIFO left under the name while the folder was open to others would
  // otherwise hold the shell until someone reads it.
  fw::glib::UniqueFd fd(::openat(folder_fd, file_name.c_str(),
                                 O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                                 0666));
  if (!fd) return os_failure();
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return os_failure();
  // Chunks append to it blocking: only a file can take them whatever anyone else does.
  if (!S_ISREG(info.st_mode)) return unsafe_folder();
  return {};
}

std::expected<void, std::string> append_to_installer(const std::string& path,
                                                     const unsigned char* bytes, std::size_t size) {
  fw::glib::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) return os_failure();
  return write_installer_bytes(fd.get(), bytes, size);
}

std::expected<void, std::string> write_installer_bytes(int fd, const unsigned char* bytes,
                                                       std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return os_failure();
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return {};
}

}  // namespace orvik::shell
