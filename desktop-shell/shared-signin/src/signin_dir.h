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

// The low 32 bits of the 64-bit FNV-1a hash of `bytes`. Every shell of the ecosystem derives
// the same directory name from it, so it must not change.
[[nodiscard]] std::uint32_t home_hash(std::string_view bytes) noexcept;

}  // namespace orvik::signin
