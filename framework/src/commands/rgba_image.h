// A decoded image as pages see it: straight RGBA, 8 bits a channel, rows from the top.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace fw::commands {

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// Checks that `rgba` holds exactly width x height pixels.
[[nodiscard]] std::expected<RgbaImage, std::string> image_from_rgba(std::vector<std::uint8_t> rgba,
                                                                    std::uint64_t width,
                                                                    std::uint64_t height);
// Decodes an encoded image (PNG, JPEG, ICO... whatever gdk-pixbuf reads).
[[nodiscard]] std::expected<RgbaImage, std::string> decode_image(std::string_view bytes);
[[nodiscard]] std::expected<RgbaImage, std::string> load_image_file(const std::string& path);

}  // namespace fw::commands
