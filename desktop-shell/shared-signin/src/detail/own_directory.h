// Opening the sign-in directory safely. It may lie in a temporary folder that every user can
// write, so a directory that someone else planted there (another owner, or a symlink to
// elsewhere) must never hold our lock or marker.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "framework/glib/unique_fd.h"

namespace orvik::signin::detail {

// Opens `dir` as a directory and checks that the current user owns it. A symlink in its last
// component is refused, unless `dir` is the sign-in directory that the user named or that
// lies in the user's runtime directory (signin_dir_may_be_a_link): then the link is followed,
// and the directory it reaches must also be closed to group and others, since nothing else
// vouches for it. The error is a description for logs, never shown to users.
[[nodiscard]] std::expected<fw::glib::UniqueFd, std::string> open_own_directory(
    const std::filesystem::path& dir);

// The description of the current errno.
[[nodiscard]] std::string errno_text();

// Writes all of `bytes`, continuing short writes and retrying interrupted ones.
[[nodiscard]] bool write_all(int fd, std::string_view bytes) noexcept;

}  // namespace orvik::signin::detail
