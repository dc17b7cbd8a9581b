// The installer that is launched: a copy of the download that only the install writes, hashed
// while it is made, so that what runs is exactly what was verified whatever later happens to the
// download under its name.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <string>

namespace orvik::shell {

struct InstallerCopy {
  std::string path;    // the copy, under the download's own name: handlers go by its ending
  std::string digest;  // SHA-256 of the bytes copied
  std::uint64_t size = 0;
};

// Copies everything `source_fd` holds from its current offset into a fresh folder of its own
// (mode 0700) inside the open update folder `folder_fd`, whose path is `folder_path`, under
// `name`, and leaves the copy with `mode`. The folder's name starts with a dot, which no
// cleaned installer name can, so no begin or chunk ever reaches the copy. A failure leaves no
// copy behind; its error is the system's description.
[[nodiscard]] std::expected<InstallerCopy, std::string> copy_installer(
    int folder_fd, const std::string& folder_path, int source_fd, const std::string& name,
    mode_t mode);

// Removes a copy that will not be launched, and its folder.
void discard_installer_copy(const std::string& copy_path);

}  // namespace orvik::shell
