#include "rgba_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <limits>

#include "framework/glib/gerror_out.h"
#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"

namespace fw::commands {
namespace {

using glib::GRef;

constexpr const char* kUndecodable = "the image could not be decoded";
// Beyond this many pixels an image is refused before its pixels are decoded.
constexpr std::uint64_t kMaxPixels = 32'000'000;
// Bytes written to the loader at a time until it has reported the size.
constexpr std::size_t kHeaderChunk = 4096;

// The size the loader reads from the image's header.
struct HeaderSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  bool known = false;
  [[nodiscard]] bool too_large() const { return known && width * height > kMaxPixels; }
  [[nodiscard]] std::string refusal() const {
    return "the image is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than the " + std::to_string(kMaxPixels) + " allowed";
  }
};

void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* size = static_cast<HeaderSize*>(data);
  size->width = static_cast<std::uint64_t>(std::max(width, 0));
  size->height = static_cast<std::uint64_t>(std::max(height, 0));
  size->known = true;
  // A size of zero tells the image module to allocate nothing more: it is about to be closed.
  if (size->too_large()) gdk_pixbuf_loader_set_size(loader, 0, 0);
}

// Writes `bytes` in small pieces until the size is known, and stops there when it is too
// large; the rest goes in one piece. Answers the loader's error text, empty when it took all.
std::string feed(GdkPixbufLoader* loader, std::string_view bytes, const HeaderSize& size,
                 glib::GErrorOut& error) {
  while (!bytes.empty()) {
    const std::size_t piece = size.known ? bytes.size() : std::min(bytes.size(), kHeaderChunk);
    if (!gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), piece, error))
      return error.message(kUndecodable);
    if (size.too_large()) return size.refusal();
    bytes.remove_prefix(piece);
  }
  return {};
}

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
  // The loader answers empty data with a critical warning of its own, not an error.
  if (bytes.empty()) return std::unexpected(std::string("the image data is empty"));
  HeaderSize size;
  auto loader = GRef<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new());
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(on_size_prepared), &size);
  glib::GErrorOut error;
  std::string failure = feed(loader.get(), bytes, size, error);
  // A loader must be closed even after a failed write; its own error then adds nothing.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), failure.empty() ? error.out() : nullptr);
  if (size.too_large()) return std::unexpected(size.refusal());
  if (failure.empty() && !closed) failure = error.message(kUndecodable);
  if (!failure.empty()) return std::unexpected(failure);
  GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (decoded == nullptr) return std::unexpected(std::string(kUndecodable));
  return from_pixbuf(decoded);
}

std::expected<RgbaImage, std::string> load_image_file(const std::string& path) {
  glib::GErrorOut error;
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &contents, &length, error))
    return std::unexpected(error.message("the image could not be read"));
  const glib::GCharPtr owned(contents);
  return decode_image(std::string_view(contents, length));
}

}  // namespace fw::commands
