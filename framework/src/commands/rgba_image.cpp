#include "rgba_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <limits>

#include "framework/glib/gerror_out.h"
#include "framework/glib/gref.h"

namespace fw::commands {
namespace {

using glib::GRef;

std::expected<RgbaImage, std::string> from_pixbuf(GdkPixbuf* decoded) {
  if (gdk_pixbuf_get_colorspace(decoded) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(decoded) != 8) {
    return std::unexpected("unsupported image format");
  }
  // gdk-pixbuf keeps straight alpha, so only a missing alpha channel needs adding.
  GRef<GdkPixbuf> with_alpha = gdk_pixbuf_get_has_alpha(decoded)
                                   ? GRef<GdkPixbuf>::ref(decoded)
                                   : GRef<GdkPixbuf>::adopt(gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0));
  if (!with_alpha || gdk_pixbuf_get_n_channels(with_alpha.get()) != 4) {
    return std::unexpected("unsupported image format");
  }
  const int width = gdk_pixbuf_get_width(with_alpha.get());
  const int height = gdk_pixbuf_get_height(with_alpha.get());
  const int stride = gdk_pixbuf_get_rowstride(with_alpha.get());
  const guint8* pixels = gdk_pixbuf_read_pixels(with_alpha.get());
  RgbaImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  image.rgba.reserve(row_bytes * static_cast<std::size_t>(height));
  for (int row = 0; row < height; ++row) {
    const guint8* start = pixels + static_cast<std::ptrdiff_t>(row) * stride;
    image.rgba.insert(image.rgba.end(), start, start + row_bytes);
  }
  return image;
}

}  // namespace

std::expected<RgbaImage, std::string> image_from_rgba(std::vector<std::uint8_t> rgba,
                                                      std::uint64_t width, std::uint64_t height) {
  constexpr std::uint64_t kMaxSide = std::numeric_limits<std::uint32_t>::max();
  std::uint64_t expected = 0;
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      __builtin_mul_overflow(width * height, std::uint64_t{4}, &expected) ||
      expected != rgba.size()) {
    return std::unexpected("the RGBA data does not hold " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels");
  }
  return RgbaImage{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                   std::move(rgba)};
}

std::expected<RgbaImage, std::string> decode_image(std::string_view bytes) {
  auto loader = GRef<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new());
  glib::GErrorOut error;
  const bool written = gdk_pixbuf_loader_write(
      loader.get(), reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), error);
  std::string failure = written ? std::string() : error.message("the image could not be decoded");
  // A loader must be closed even after a failed write; its own error then adds nothing.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), error);
  if (failure.empty() && !closed) failure = error.message("the image could not be decoded");
  if (!failure.empty()) return std::unexpected(failure);
  GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (decoded == nullptr) return std::unexpected("the image could not be decoded");
  return from_pixbuf(decoded);
}

std::expected<RgbaImage, std::string> load_image_file(const std::string& path) {
  glib::GErrorOut error;
  auto decoded = GRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file(path.c_str(), error));
  if (!decoded) return std::unexpected(error.message("the image could not be read"));
  return from_pixbuf(decoded.get());
}

}  // namespace fw::commands
