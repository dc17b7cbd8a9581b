// The drawn picture: the window icon and the package's icon files made from it.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "context/app_icon.h"
#include "context/package_icons.h"
#include "context/tools/icon_encoding.h"
#include "framework/glib/gerror_out.h"
#include "framework/glib/gref.h"

namespace orvik::context {
namespace {

using Pixel = RgbaImage::Pixel;

bool transparent(Pixel p) { return p.a == 0; }
// Full alpha is required, so a blended edge pixel does not count. The margin of 30 over both other
// channels rules out greys: (60, 100, 50) passes, (90, 100, 50) does not.
bool green(Pixel p) { return p.a == 255 && p.g > p.r + 30 && p.g > p.b + 30; }
bool pale(Pixel p) { return p.a == 255 && p.r >= 200 && p.g >= 200 && p.b >= 200; }
bool dark_brown(Pixel p) { return p.a == 255 && p.r > p.g && p.g > p.b && p.r < 120; }

// Runs from 0 to 765, the sum of three channels, with alpha left out.
int brightness(Pixel p) { return p.r + p.g + p.b; }

TEST(WindowIcon, Is32By32StraightRgba) {
  const RgbaImage icon = draw_app_icon(window_icon_size);
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  EXPECT_EQ(icon.pixels.size(), 4096u);
}

TEST(WindowIcon, ShowsTheRoundedGreenSquareWithDropAndDisc) {
  const RgbaImage icon = draw_app_icon(32);
  for (auto [x, y] : {std::pair{0u, 0u}, {31u, 0u}, {0u, 31u}, {31u, 31u}}) {
    EXPECT_TRUE(transparent(icon.at(x, y))) << x << "," << y;
  }
  // One point near each side of the square, clear of the rounded corners.
  for (auto [x, y] : {std::pair{3u, 16u}, {16u, 3u}, {28u, 10u}, {10u, 28u}}) {
    EXPECT_TRUE(green(icon.at(x, y))) << x << "," << y;
  }
  EXPECT_TRUE(pale(icon.at(15, 16)));
  EXPECT_TRUE(dark_brown(icon.at(24, 20)));
  // The white mark sits inside the disc, brighter than any of the disc around it.
  int brightest_in_disc = 0;
  // Takes the brightest of 49 pixels, so the test does not depend on where exactly the mark falls.
  for (std::uint32_t y = 21; y <= 27; ++y)
    for (std::uint32_t x = 21; x <= 27; ++x) brightest_in_disc = std::max(brightest_in_disc, brightness(icon.at(x, y)));
  // 540 is well above the disc: a dark_brown pixel has its largest channel below 120 and so stays
  // under 360.
  EXPECT_GT(brightest_in_disc, 3 * 180);
}

TEST(WindowIcon, GreenRunsFromLightTopLeftToDarkBottomRight) {
  const RgbaImage icon = draw_app_icon(32);
  // The two pairs mirror each other across the diagonal, so a gradient running only across or only
  // down would have trouble passing both.
  EXPECT_GT(icon.at(8, 4).g, icon.at(28, 14).g + 40);
  EXPECT_GT(icon.at(4, 8).g, icon.at(14, 28).g + 40);
}

TEST(WindowIcon, EdgePixelsKeepTheirColourAtPartialAlpha) {
  // Premultiplied pixels would darken towards the transparent corner.
  const RgbaImage icon = draw_app_icon(32);
  int partial = 0;
  // The top left 8 by 8 block holds one rounded corner, where the edge pixels are partly covered.
  for (std::uint32_t y = 0; y < 8; ++y) {
    for (std::uint32_t x = 0; x < 8; ++x) {
      const Pixel p = icon.at(x, y);
      if (p.a == 0 || p.a == 255) continue;
      ++partial;
      // With straight alpha a green of 200 stays 200 at alpha 128; premultiplied it would be
      // stored as about 100 and fail.
      EXPECT_GE(p.g, 180) << x << "," << y << " alpha " << int(p.a);
    }
  }
  // Without this the test would pass even if no edge pixel had been found.
  EXPECT_GT(partial, 0);
}

TEST(AppIcon, DrawsTheSamePictureAtAnySize) {
  // Positions are fractions of the side, each paired with the predicate its pixel must meet.
  struct Place {
    double x, y;
    bool (*is)(Pixel);
    const char* what;
  };
  const Place places[] = {{0.01, 0.01, transparent, "corner"}, {0.1, 0.5, green, "fill"},
                          {0.47, 0.52, pale, "drop"},        {0.77, 0.64, dark_brown, "disc"}};
  for (const std::uint32_t size : {16u, 32u, 100u, 256u, 512u}) {
    const RgbaImage icon = draw_app_icon(size);
    ASSERT_EQ(icon.pixels.size(), std::size_t{size} * size * 4);
    for (const auto& place : places) {
      // Truncation picks the pixel: at size 32 the drop's 0.47 and 0.52 give (15, 16), the same
      // pixel the window icon test looks at. Fractions below 1 stay inside the picture.
      const auto x = static_cast<std::uint32_t>(place.x * size);
      const auto y = static_cast<std::uint32_t>(place.y * size);
      EXPECT_TRUE(place.is(icon.at(x, y))) << place.what << " at size " << size;
    }
  }
}

// Decoding with gdk-pixbuf checks the encoders against an independent reader.
RgbaImage pixels_of(GdkPixbuf* pixbuf) {
  RgbaImage image{static_cast<std::uint32_t>(gdk_pixbuf_get_width(pixbuf)),
                  static_cast<std::uint32_t>(gdk_pixbuf_get_height(pixbuf)), {}};
  // The copy below takes four bytes for each pixel, which holds only under these three conditions.
  EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf));
  EXPECT_EQ(gdk_pixbuf_get_n_channels(pixbuf), 4);
  EXPECT_EQ(gdk_pixbuf_get_bits_per_sample(pixbuf), 8);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* data = gdk_pixbuf_read_pixels(pixbuf);
  // Copied row by row because the stride may include padding after the pixels, which RgbaImage
  // does not have.
  for (std::uint32_t y = 0; y < image.height; ++y) {
    image.pixels.insert(image.pixels.end(), data + y * stride, data + y * stride + image.width * 4);
  }
  return image;
}

RgbaImage decode(const std::vector<std::uint8_t>& bytes, const char* type) {
  auto loader = fw::glib::GRef<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type(type, nullptr));
  fw::glib::GErrorOut error;
  const bool written = gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), error);
  EXPECT_TRUE(written) << error.message();
  // Closing tells the loader that the data is complete, so a truncated picture is reported here;
  // it also has to come before the loader is released.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), error);
  EXPECT_TRUE(closed) << error.message();
  // The loader owns this pixbuf, so its pixels are copied out before the loader goes. Null gives
  // an empty image, which then fails the caller's size checks.
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  if (pixbuf == nullptr) return {};
  return pixels_of(pixbuf);
}

TEST(IconEncoding, PngDecodesToTheSamePixels) {
  for (const std::uint32_t size : {1u, 32u, 77u}) {
    const RgbaImage icon = draw_app_icon(size);
    const auto png = encode_png(icon);
    ASSERT_TRUE(png) << png.error();
    const RgbaImage decoded = decode(*png, "png");
    EXPECT_EQ(decoded.width, size);
    EXPECT_EQ(decoded.height, size);
    EXPECT_EQ(decoded.pixels, icon.pixels) << "size " << size;
  }
}

TEST(IconEncoding, RefusesPicturesItCannotHold) {
  EXPECT_FALSE(encode_png(RgbaImage{}));
  // A 2 by 2 picture needs 16 bytes and gets 15.
  EXPECT_FALSE(encode_png(RgbaImage{2, 2, std::vector<std::uint8_t>(15)}));
  EXPECT_FALSE(encode_ico({}));
  // One past the limit: an ICO entry keeps each side in a single byte, with 0 standing for 256.
  const RgbaImage too_big = draw_app_icon(257);
  EXPECT_FALSE(encode_ico({&too_big, 1}));
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string package_icon_path(std::string_view file_name) {
  return std::string{ORVIK_BINARY_DIR} + "/" + std::string{package_icon_folder} + "/" + std::string{file_name};
}

TEST(PackageIcons, PngFilesHoldThePictureAtTheirSize) {
  struct Case {
    std::string file;
    std::uint32_t size;
  };
  // The @2x file is named after its 128 point size but holds 256 pixels a side.
  const Case cases[] = {{"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}, {"icon.png", 512}};
  for (const auto& c : cases) {
    const RgbaImage decoded = decode(read_file(package_icon_path(c.file)), "png");
    EXPECT_EQ(decoded.width, c.size) << c.file;
    EXPECT_EQ(decoded.height, c.size) << c.file;
    EXPECT_EQ(decoded.pixels, draw_app_icon(c.size).pixels) << c.file;
  }
}

// Reads a little-endian number by starting at its last byte: 0, 1 gives 1 << 8 | 0 = 256. at()
// throws past the end, so a short file fails the test instead of being read out of bounds.
std::uint32_t le(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes.at(at + i);
  return value;
}

// An ICO file around one entry's bytes, so that a reader decodes that entry alone.
std::vector<std::uint8_t> single_entry_ico(const std::vector<std::uint8_t>& ico, std::size_t entry) {
  // The six header bytes are three 16-bit fields: reserved 0, type 1 for an icon, and a count of
  // one.
  std::vector<std::uint8_t> single{0, 0, 1, 0, 1, 0};
  single.insert(single.end(), ico.begin() + entry, ico.begin() + entry + 12);
  // Twelve of the entry's 16 bytes are kept and the last four, the offset, are replaced: the
  // picture now starts at 6 + 16 = 22.
  single.insert(single.end(), {22, 0, 0, 0});
  const std::uint32_t length = le(ico, entry + 8, 4);
  const std::uint32_t offset = le(ico, entry + 12, 4);
  // These iterators are not range checked, so the caller has to make sure first that offset and
  // length lie within the file.
  single.insert(single.end(), ico.begin() + offset, ico.begin() + offset + length);
  return single;
}

TEST(PackageIcons, IcoFileHoldsEverySizeAsA32BitBitmap) {
  const auto ico = read_file(package_icon_path("icon.ico"));
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(le(ico, 0, 2), 0u);
  EXPECT_EQ(le(ico, 2, 2), 1u);
  ASSERT_EQ(le(ico, 4, 2), ico_sizes.size());
  for (std::size_t i = 0; i < ico_sizes.size(); ++i) {
    // Entries of 16 bytes follow the six header bytes, so they start at 6, 22, 38 and so on.
    const std::size_t entry = 6 + 16 * i;
    const std::uint32_t size = ico_sizes[i];
    EXPECT_EQ(ico.at(entry) == 0 ? 256u : ico.at(entry), size);
    EXPECT_EQ(ico.at(entry + 1) == 0 ? 256u : ico.at(entry + 1), size);
    EXPECT_EQ(le(ico, entry + 6, 2), 32u);
    const std::uint32_t length = le(ico, entry + 8, 4);
    const std::uint32_t offset = le(ico, entry + 12, 4);
    // Widened before adding, so that a large offset cannot wrap around in 32 bits and pass.
    // single_entry_ico relies on this check.
    ASSERT_LE(std::size_t{offset} + length, ico.size()) << "entry " << i;
    EXPECT_EQ(le(ico, offset + 4, 4), size);
    // A bitmap in an ICO states twice its height because the colour rows and the mask are counted
    // together: 64 for size 32.
    EXPECT_EQ(le(ico, offset + 8, 4), 2 * size);
    const RgbaImage decoded = decode(single_entry_ico(ico, entry), "ico");
    EXPECT_EQ(decoded.width, size);
    EXPECT_EQ(decoded.pixels, draw_app_icon(size).pixels) << "size " << size;
  }
}

TEST(PackageIcons, IcoFileOpensAsAnIcon) {
  fw::glib::GErrorOut error;
  auto pixbuf = fw::glib::GRef<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_file(package_icon_path("icon.ico").c_str(), error));
  ASSERT_TRUE(pixbuf) << error.message();
  // The reader chooses which of the sizes it opens, so the expected picture is drawn at whatever
  // width came back.
  const RgbaImage opened = pixels_of(pixbuf.get());
  EXPECT_EQ(opened.pixels, draw_app_icon(opened.width).pixels) << "size " << opened.width;
}

}  // namespace
}  // namespace orvik::context
