/*
 * Copies an already open installer into a fresh private folder and hashes the same bytes on the
 * way. copy_installer makes the folder, then fill_copy opens it, creates the target, streams the
 * data through copy_hashing and sets the final mode. Folder and file are created relative to open
 * descriptors; the path string serves the caller and the removal after a failure.
 */
#include "installer_copy.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "framework/glib/unique_fd.h"
#include "installer_signature.h"
#include "os_error.h"
#include "update_folder.h"

namespace orvik::shell {
namespace {

// The default argument is evaluated at each call, so it picks up the errno of the system call that
// has just failed.
std::unexpected<std::string> os_failure(int error_number = errno) {
  return std::unexpected(os_error_text(error_number));
}

// Eight random bytes become 16 hex digits, high half first: 0x3f gives "3f". With the prefix the
// name has 27 characters.
std::expected<std::string, std::string> random_folder_name() {
  std::array<unsigned char, 8> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    return os_failure();
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string name = ".installer-";
  for (const unsigned char byte : bytes) {
    name.push_back(hex[byte >> 4]);
    name.push_back(hex[byte & 0xf]);
  }
  return name;
}

// A new folder that nothing else has opened: created here, never an existing one.
std::expected<std::string, std::string> make_private_folder(int folder_fd) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    auto name = random_folder_name();
    if (!name) return name;
    if (::mkdirat(folder_fd, name->c_str(), 0700) == 0) return name;
    // Only a name clash is worth another try with a new name; any other error would come back.
    if (errno != EEXIST) return os_failure();
  }
  return os_failure(EEXIST);
}

// Streams `source_fd` into `target_fd`, hashing each block as it is written.
std::expected<void, std::string> copy_hashing(int source_fd, int target_fd, Sha256& hash,
                                              std::uint64_t& size) {
  std::vector<unsigned char> block(1 << 20);
  for (;;) {
    const ssize_t got = ::read(source_fd, block.data(), block.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return os_failure();
    }
    if (got == 0) return {};
    const auto count = static_cast<std::size_t>(got);
    // The hash is fed from the same buffer that was written, never from a second read, so the
    // digest covers the bytes that went into the copy.
    if (auto written = write_installer_bytes(target_fd, block.data(), count); !written)
      return written;
    hash.add(block.data(), count);
    size += count;
  }
}

std::expected<InstallerCopy, std::string> fill_copy(int folder_fd, const std::string& inner,
                                                    int source_fd, const std::string& name,
                                                    mode_t mode, InstallerCopy copy) {
  // O_NOFOLLOW refuses a symbolic link put in the new folder's place.
  const fw::glib::UniqueFd inner_fd(
      ::openat(folder_fd, inner.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!inner_fd) return os_failure();
  // O_EXCL fails on an existing name instead of reusing the file; until the copy is complete only
  // the owner can read or write it.
  const fw::glib::UniqueFd target(::openat(
      inner_fd.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!target) return os_failure();
  auto hash = Sha256::start();
  if (!hash) return std::unexpected(hash.error());
  if (auto copied = copy_hashing(source_fd, target.get(), *hash, copy.size); !copied) {
    return std::unexpected(copied.error());
  }
  // Set after the last byte and through the descriptor; unlike the mode given at creation, it is
  // not narrowed by the umask.
  if (::fchmod(target.get(), mode) != 0) return os_failure();
  auto digest = hash->finish();
  if (!digest) return std::unexpected(digest.error());
  copy.digest = std::move(*digest);
  return copy;
}

}  // namespace

std::expected<InstallerCopy, std::string> copy_installer(int folder_fd,
                                                         const std::string& folder_path,
                                                         int source_fd, const std::string& name,
                                                         mode_t mode) {
  const auto inner = make_private_folder(folder_fd);
  if (!inner) return std::unexpected(inner.error());
  InstallerCopy copy;
  copy.path = folder_path + "/" + *inner + "/" + name;
  auto filled = fill_copy(folder_fd, *inner, source_fd, name, mode, copy);
  // fill_copy received its own copy of the struct, so the path is still intact here.
  if (!filled) discard_installer_copy(copy.path);
  return filled;
}

// The file has to go first, since rmdir removes only empty folders. If the target was never
// created, unlink fails and the folder is still removed.
void discard_installer_copy(const std::string& copy_path) {
  const std::filesystem::path path(copy_path);
  ::unlink(path.c_str());
  ::rmdir(path.parent_path().c_str());
}

}  // namespace orvik::shell
