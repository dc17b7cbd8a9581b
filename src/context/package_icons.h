// The icon files of the package, drawn at build time from the same picture as the window icon.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orvik::context {

// Folder of the icon files, below the build tree's own prefix.
inline constexpr std::string_view package_icon_folder = "panels/lumeno/desktop-icons";

struct PackageIcon {
  std::string_view file_name;
  std::uint32_t size;  // edge in pixels; 0 for the ICO file, which holds ico_sizes
};

// In the configuration's order.
inline constexpr std::array<PackageIcon, 5> package_icons{{
    {"32x32.png", 32},
    {"128x128.png", 128},
    {"128x128@2x.png", 256},
    {"icon.png", 512},
    {"icon.ico", 0},
}};

inline constexpr std::array<std::uint32_t, 7> ico_sizes{16, 24, 32, 48, 64, 128, 256};

}  // namespace orvik::context
