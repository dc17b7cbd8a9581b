// PNG and ICO encodings of RGBA pictures, for the package's icon files.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "../rgba_image.h"

namespace orvik::context {

// A PNG file: 8-bit RGBA, no interlace, zlib-compressed rows.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, std::string> encode_png(const RgbaImage& image);

// An ICO file holding each picture (1 to 256 pixels a side) as a 32-bit bitmap, in the given order.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, std::string> encode_ico(
    std::span<const RgbaImage> images);

}  // namespace orvik::context
