// A picture as 8-bit red, green, blue, alpha per pixel, straight alpha, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvik::context {

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  struct Pixel {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Pixel&, const Pixel&) = default;
  };

  [[nodiscard]] Pixel at(std::uint32_t x, std::uint32_t y) const noexcept {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
};

}  // namespace orvik::context
