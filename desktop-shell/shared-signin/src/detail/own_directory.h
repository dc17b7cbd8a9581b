// Opening the sign-in directory safely. It may lie in a temporary folder that every user can
// write, so a directory that someone else planted there (another owner, or a symlink to
// elsewhere) must never hold our lock or marker.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "framework/glib/unique_fd.h"

namespace orvik::signin::detail {

// Opens `dir` as a directory without following a symlink in its last component and checks
// that the current user owns it. The error is a description for logs, never shown to users.
[[nodiscard]] std::expected<fw::glib::UniqueFd, std::string> open_own_directory(
    const std::filesystem::path& dir);

// The description of the current errno.
[[nodiscard]] std::string errno_text();

// Writes all of `bytes`, continuing short writes and retrying interrupted ones.
[[nodiscard]] bool write_all(int fd, std::string_view bytes) noexcept;

}  // namespace orvik::signin::detail
