/*
 * Writes pictures out as PNG or ICO files held in memory. A PNG is a signature followed by chunks,
 * with the filtered rows compressed by zlib; an ICO is a directory followed by one uncompressed
 * bitmap per picture. PNG stores its numbers high byte first and ICO low byte first, so the two
 * paths use different append helpers. Both public functions check a picture's pixel count before
 * encoding it, because the helpers read pixels without range checks.
 */
#include "icon_encoding.h"

#include <zlib.h>

#include <cstddef>
#include <string_view>

namespace orvik::context {
namespace {

void append_be32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_le16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void append_le32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void append_chunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  // The length counts the data alone, while the checksum below also covers the type bytes.
  append_be32(out, static_cast<std::uint32_t>(data.size()));
  // An index is kept, not a pointer, because the inserts may move the buffer.
  const std::size_t type_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + type_at, static_cast<uInt>(out.size() - type_at));
  append_be32(out, static_cast<std::uint32_t>(crc));
}

// Every row is stored with filter type 0 (none) in front of it.
std::vector<std::uint8_t> filtered_rows(const RgbaImage& image) {
  const std::size_t row_bytes = static_cast<std::size_t>(image.width) * 4;
  std::vector<std::uint8_t> rows;
  rows.reserve((row_bytes + 1) * image.height);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    rows.push_back(0);
    const auto* row = image.pixels.data() + y * row_bytes;
    rows.insert(rows.end(), row, row + row_bytes);
  }
  return rows;
}

// An icon entry as a device-independent bitmap: the header, the colour rows as BGRA and the
// one-bit transparency mask, both bottom-up; the header's height counts the two together.
// PNG entries would be smaller, but common readers (gdk-pixbuf among them) refuse them.
std::vector<std::uint8_t> icon_bitmap(const RgbaImage& image) {
  // Mask rows are padded to whole 32-bit words: a width of 16 takes 4 bytes and a width of 48
  // takes 8.
  const std::size_t mask_row_bytes = ((image.width + 31) / 32) * 4;
  const std::size_t colour_bytes = static_cast<std::size_t>(image.width) * image.height * 4;
  const std::size_t mask_bytes = mask_row_bytes * image.height;
  std::vector<std::uint8_t> bitmap;
  bitmap.reserve(40 + colour_bytes + mask_bytes);
  append_le32(bitmap, 40);  // header size
  append_le32(bitmap, image.width);
  append_le32(bitmap, image.height * 2);
  append_le16(bitmap, 1);   // planes
  append_le16(bitmap, 32);  // bits per pixel
  append_le32(bitmap, 0);   // uncompressed
  append_le32(bitmap, static_cast<std::uint32_t>(colour_bytes + mask_bytes));
  for (int unused = 0; unused < 4; ++unused) append_le32(bitmap, 0);  // resolution and palette
  // Testing before decrementing lets the unsigned counter reach row 0 and stop: a height of 3
  // visits rows 2, 1 and 0.
  for (std::uint32_t row = image.height; row-- > 0;) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const RgbaImage::Pixel p = image.at(x, row);
      bitmap.insert(bitmap.end(), {p.b, p.g, p.r, p.a});
    }
  }
  for (std::uint32_t row = image.height; row-- > 0;) {
    std::vector<std::uint8_t> mask(mask_row_bytes, 0);
    for (std::uint32_t x = 0; x < image.width; ++x) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Only fully transparent
      // pixels are masked; partly transparent ones rely on the alpha byte.
      if (image.at(x, row).a == 0) mask[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    bitmap.insert(bitmap.end(), mask.begin(), mask.end());
  }
  return bitmap;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> encode_png(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return std::unexpected("picture size does not match its pixels");
  }
  const std::vector<std::uint8_t> rows = filtered_rows(image);
  // compressBound gives the worst case for the buffer; compress2 then replaces compressed_size
  // with the real length, to which the buffer is cut.
  uLongf compressed_size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> compressed(compressed_size);
  if (compress2(compressed.data(), &compressed_size, rows.data(), static_cast<uLong>(rows.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return std::unexpected("zlib could not compress the picture");
  }
  compressed.resize(compressed_size);

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  append_be32(header, image.width);
  append_be32(header, image.height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  append_chunk(png, "IHDR", header);
  append_chunk(png, "IDAT", compressed);
  append_chunk(png, "IEND", {});
  return png;
}

std::expected<std::vector<std::uint8_t>, std::string> encode_ico(std::span<const RgbaImage> images) {
  // The upper limit comes from the 16-bit count field in the directory.
  if (images.empty() || images.size() > 0xffff) return std::unexpected("an icon holds 1 to 65535 pictures");
  std::vector<std::vector<std::uint8_t>> entries;
  for (const RgbaImage& image : images) {
    if (image.width == 0 || image.height == 0 || image.width > 256 || image.height > 256 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
      return std::unexpected("icon pictures are 1 to 256 pixels a side");
    }
    // The bitmaps are made first because the directory needs their sizes.
    entries.push_back(icon_bitmap(image));
  }
  constexpr std::size_t directory_size = 6;
  constexpr std::size_t entry_size = 16;
  std::vector<std::uint8_t> ico;
  append_le16(ico, 0);  // reserved
  append_le16(ico, 1);  // icon, not cursor
  append_le16(ico, static_cast<std::uint16_t>(images.size()));
  // Offsets count from the start of the file. Seven pictures put the first bitmap at 6 + 16 * 7 =
  // 118; if it is 16 x 16 it takes 40 + 1024 + 64 = 1128 bytes, so the next starts at 1246.
  std::size_t offset = directory_size + entry_size * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    // 256 is written as 0: the field is one byte.
    ico.push_back(static_cast<std::uint8_t>(images[i].width & 0xff));
    ico.push_back(static_cast<std::uint8_t>(images[i].height & 0xff));
    ico.push_back(0);      // no palette
    ico.push_back(0);      // reserved
    append_le16(ico, 1);   // colour planes
    append_le16(ico, 32);  // bits per pixel
    append_le32(ico, static_cast<std::uint32_t>(entries[i].size()));
    append_le32(ico, static_cast<std::uint32_t>(offset));
    offset += entries[i].size();
  }
  // The bitmaps must follow in directory order, or the offsets written above would point to the
  // wrong ones.
  for (const auto& entry : entries) ico.insert(ico.end(), entry.begin(), entry.end());
  return ico;
}

}  // namespace orvik::context
