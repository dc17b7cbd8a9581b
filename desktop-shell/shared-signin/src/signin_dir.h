// Where the shells of one user keep the device lock and the signed-out-at marker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace orvik::signin {

// ORVIK_SIGNIN_DIR when set and not empty; otherwise "orvik-signin-" and the eight hex digits
// of home_hash(HOME) inside XDG_RUNTIME_DIR (when set and not empty) or the temporary
// directory. Read from the environment at each call; creates nothing.
[[nodiscard]] std::filesystem::path signin_dir();

// True when `dir` is the sign-in directory that ORVIK_SIGNIN_DIR names, or the one inside
// XDG_RUNTIME_DIR, as the environment says now: the user chose the first, and the runtime
// directory is the user's alone, so a symbolic link there is the user's own. In the shared
// temporary folder anyone may have planted one, so that directory never counts.
[[nodiscard]] bool signin_dir_may_be_a_link(const std::filesystem::path& dir);

// The low 32 bits of the 64-bit FNV-1a hash of `bytes`. Every shell of the ecosystem derives
// the same directory name from it, so it must not change.
[[nodiscard]] std::uint32_t home_hash(std::string_view bytes) noexcept;

}  // namespace orvik::signin
