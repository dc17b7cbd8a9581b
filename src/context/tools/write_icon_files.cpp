// Build-time tool: writes the package's icon files into the folder given as its one argument.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../app_icon.h"
#include "../package_icons.h"
#include "icon_encoding.h"

namespace {

using orvik::context::RgbaImage;

// A size of 0 stands for the ICO file, which gets one picture for each entry of ico_sizes; any
// other size gives a PNG of that one size.
std::expected<std::vector<std::uint8_t>, std::string> encode(const orvik::context::PackageIcon& icon) {
  if (icon.size != 0) return orvik::context::encode_png(orvik::context::draw_app_icon(icon.size));
  std::vector<RgbaImage> pictures;
  for (const std::uint32_t size : orvik::context::ico_sizes) {
    pictures.push_back(orvik::context::draw_app_icon(size));
  }
  return orvik::context::encode_ico(pictures);
}

// Writes beside the target and renames, so an interrupted build never leaves half a file.
std::expected<void, std::string> write_file(const std::filesystem::path& path,
                                            const std::vector<std::uint8_t>& bytes) {
  // Appending keeps the partial file in the target's own folder ("a.png" becomes "a.png.partial"),
  // so the rename stays within one filesystem and can replace an existing target.
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one check after flushing
    // covers them too.
    if (!out.flush()) return std::unexpected("cannot write " + partial.string());
  }
  // The stream's block has ended by now, so the file is closed before it gets its final name.
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) return std::unexpected("cannot rename to " + path.string() + ": " + error.message());
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  // The first failure ends the run; icons already written stay in place.
  for (const auto& icon : orvik::context::package_icons) {
    auto bytes = encode(icon);
    if (!bytes) {
      // The name is printed by its length, so it needs no terminating null.
      std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(icon.file_name.size()), icon.file_name.data(),
                   bytes.error().c_str());
      return 1;
    }
    if (auto written = write_file(folder / icon.file_name, *bytes); !written) {
      std::fprintf(stderr, "%s\n", written.error().c_str());
      return 1;
    }
  }
  return 0;
}
