// The folder the offered installer is written to, and the installer file in it.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "framework/glib/unique_fd.h"

namespace orvik::shell {

// $TMPDIR (or /tmp when unset or empty) + "/orvik-update".
[[nodiscard]] std::string update_folder_path();

// Opens the update folder, creating it (mode 0700) and any missing parents. The folder lies in
// the shared temporary directory, so an existing one is used only when it is a real directory
// (not a symlink) owned by this user, else "unsafe update folder"; one left open to others (a
// umask of 002 makes it 0775) is tightened to 0700.
[[nodiscard]] std::expected<fw::glib::UniqueFd, std::string> open_update_folder(
    const std::string& folder);

// Creates (or empties) `name` inside the opened folder, never through a symlink; something
// else than a file under the name is "unsafe update folder".
[[nodiscard]] std::expected<void, std::string> create_installer_file(int folder_fd,
                                                                     std::string_view name);

// Writes all of `bytes` to `fd`, resuming after short writes and signals.
[[nodiscard]] std::expected<void, std::string> write_installer_bytes(int fd,
                                                                     const unsigned char* bytes,
                                                                     std::size_t size);

// Appends `bytes` to an existing installer file, never through a symlink. On a failed write the
// file may hold part of the bytes; the caller does not count any of them.
[[nodiscard]] std::expected<void, std::string> append_to_installer(const std::string& path,
                                                                   const unsigned char* bytes,
                                                                   std::size_t size);

}  // namespace orvik::shell
