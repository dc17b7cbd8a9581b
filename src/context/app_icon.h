// The application's picture: the default window icon and the source of the package's icon files.
#pragma once

#include <cstdint>

#include "rgba_image.h"

namespace orvik::context {

// Edge length of the default window icon in pixels.
inline constexpr std::uint32_t window_icon_size = 32;

// Draws the picture at `size` x `size` pixels (size >= 1): a rounded square filled with a green
// that darkens from the top left to the bottom right, a pale drop in the middle and a small
// dark-brown disc with a white check mark at the lower right. Outside the rounded corners the
// pixels are fully transparent; edges are anti-aliased.
[[nodiscard]] RgbaImage draw_app_icon(std::uint32_t size);

}  // namespace orvik::context
