#include "rgba_image.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"

namespace fc = fw::commands;

namespace {

// Encodes `pixels` (RGB or RGBA rows, tightly packed) as PNG with gdk-pixbuf itself.
std::string png_of(std::vector<guint8> pixels, int width, int height, bool alpha) {
  const int channels = alpha ? 4 : 3;
  auto pixbuf = fw::glib::GRef<GdkPixbuf>::adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height));
  const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
  guint8* target = gdk_pixbuf_get_pixels(pixbuf.get());
  for (int row = 0; row < height; ++row) {
    std::copy_n(pixels.data() + row * width * channels, width * channels, target + row * stride);
  }
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", nullptr, nullptr));
  fw::glib::GCharPtr owned(buffer);
  return std::string(buffer, size);
}

TEST(ImageFromRgba, AcceptsExactlyWidthTimesHeightPixels) {
  auto image = fc::image_from_rgba(std::vector<std::uint8_t>(2 * 3 * 4, 7), 2, 3);
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->width, 2u);
  EXPECT_EQ(image->height, 3u);
  EXPECT_EQ(image->rgba.size(), 24u);
}

TEST(ImageFromRgba, RefusesDataThatDoesNotFitTheSize) {
  struct Case {
    std::size_t bytes;
    std::uint64_t width;
    std::uint64_t height;
  };
  for (const Case& c : {Case{23, 2, 3}, Case{25, 2, 3}, Case{0, 0, 0}, Case{0, 0, 5},
                        // 2^32 x 2^32 x 4 wraps to 0 in 64 bits: must not pass for empty data.
                        Case{0, 1ull << 32, 1ull << 32}, Case{16, 1ull << 62, 4}}) {
    auto image = fc::image_from_rgba(std::vector<std::uint8_t>(c.bytes), c.width, c.height);
    EXPECT_FALSE(image) << c.bytes << " bytes for " << c.width << " x " << c.height;
  }
}

TEST(DecodeImage, GivesStraightRgbaRowsFromTheTop) {
  const std::vector<guint8> pixels{255, 0, 0, 255,  0, 255, 0, 128,  // top row
                                   0, 0, 255, 0,    10, 20, 30, 40};
  auto image = fc::decode_image(png_of(pixels, 2, 2, true));
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->width, 2u);
  EXPECT_EQ(image->height, 2u);
  EXPECT_EQ(image->rgba, std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
}

TEST(DecodeImage, AddsOpaqueAlphaToRgbImages) {
  // Width 3 gives a padded row stride, which must not leak into the result.
  const std::vector<guint8> pixels{1, 2, 3, 4, 5, 6, 7, 8, 9};
  auto image = fc::decode_image(png_of(pixels, 3, 1, false));
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}));
}

// A PNG whose header claims `width` x `height`: a real 1 x 1 image with its IHDR size
// rewritten (and its checksum made anew): the loader learns the size from it, and the pixel
// data that follows is far too short for it.
std::string png_claiming(std::uint32_t width, std::uint32_t height) {
  std::string png = png_of({1, 2, 3}, 1, 1, false);
  auto put32 = [&png](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
  };
  // Signature (8), IHDR length (4), "IHDR" (4), then width and height; the CRC covers the
  // type and the 13 data bytes.
  put32(16, width);
  put32(20, height);
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 12; i < 12 + 4 + 13; ++i) {
    crc ^= static_cast<std::uint8_t>(png[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  put32(29, crc ^ 0xffffffffu);
  return png;
}

TEST(DecodeImage, RefusesEmptyBytesBeforeTheLoader) {
  auto image = fc::decode_image("");
  ASSERT_FALSE(image);
  EXPECT_EQ(image.error(), "the image data is empty");
}

TEST(DecodeImage, RefusesMoreThan32MegapixelsFromTheHeaderAlone) {
  struct Case {
    std::uint32_t width;
    std::uint32_t height;
    bool too_large;
  };
  for (const Case& c : {Case{6000, 6000, true}, Case{100000, 100000, true}, Case{8000, 4001, true},
                        Case{8000, 4000, false}, Case{4000, 8000, false},
                        Case{2, 2, false}}) {
    // Below the bound the loader goes on and decodes what pixel data there is, or fails.
    auto image = fc::decode_image(png_claiming(c.width, c.height));
    const std::string refusal = "the image is " + std::to_string(c.width) + " x " +
                                std::to_string(c.height) + " pixels, more than the 32000000 allowed";
    EXPECT_EQ(!image && image.error() == refusal, c.too_large) << c.width << " x " << c.height;
  }
}

TEST(DecodeImage, ReportsBytesThatAreNoImage) {
  for (const std::string& bytes : {std::string("not an image at all"),
                                   png_of({1, 2, 3}, 1, 1, false).substr(0, 20)}) {
    auto image = fc::decode_image(bytes);
    ASSERT_FALSE(image);
    EXPECT_FALSE(image.error().empty());
  }
}

TEST(LoadImageFile, ReportsAMissingFile) {
  auto image = fc::load_image_file("/nonexistent/picture.png");
  ASSERT_FALSE(image);
  EXPECT_NE(image.error().find("picture.png"), std::string::npos) << image.error();
}

}  // namespace
