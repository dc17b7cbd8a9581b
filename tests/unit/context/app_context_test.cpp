// The application context as the framework's builder receives it.
#include <brotli/decode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "context/app_icon.h"
#include "context/build_app_context.h"
#include "context/embedded_assets.h"

namespace orvik::context {
namespace {

// Built once on first use and shared by the tests, which only read it.
const fw::Context& context() {
  static const fw::Context built = build_app_context(make_embedded_assets());
  return built;
}

// Reads the file byte for byte: binary mode and stream buffer iterators neither convert line ends
// nor skip white space. A missing file is recorded as a failure and comes back as an empty string.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string brotli_decompressed(const std::string& compressed) {
  std::string out(64 * 1024, '\0');
  // Goes in as the room available and comes out as the length written, hence the resize. A page
  // over 64 KiB would not fit and would fail the result check, so the buffer has to grow with it.
  std::size_t size = out.size();
  const auto result = BrotliDecoderDecompress(compressed.size(), reinterpret_cast<const std::uint8_t*>(compressed.data()),
                                              &size, reinterpret_cast<std::uint8_t*>(out.data()));
  EXPECT_EQ(result, BROTLI_DECODER_RESULT_SUCCESS);
  out.resize(size);
  return out;
}

// Returns the lines without their newlines. Text after the last newline is not returned but fails
// the check below: for "a\nb\n" start ends at 4, the size, while "a\nb" leaves it at 2.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "every line ends with a newline";
  return lines;
}

TEST(AppConfig, NamesTheProduct) {
  const fw::AppConfig& config = context().config;
  EXPECT_EQ(config.product_name, "Orvik-lumeno");
  EXPECT_EQ(config.version, "1.0.0");
  EXPECT_EQ(config.identifier, "io.orvik.desktop.lumeno");
  EXPECT_EQ(config.frontend_dist, "../dist-stub");
  EXPECT_TRUE(config.page_api);
}

TEST(AppConfig, IconPathsNameTheFilesTheBuildDrew) {
  const std::string folder = std::string{ORVIK_BINARY_DIR} + "/panels/lumeno/desktop-icons/";
  const std::vector<std::string> expected{folder + "32x32.png", folder + "128x128.png", folder + "128x128@2x.png",
                                          folder + "icon.png", folder + "icon.ico"};
  EXPECT_EQ(context().config.icon_paths, expected);
  // The names alone could match while the build drew nothing, so each file is looked up on disk as
  // well.
  for (const std::string& path : context().config.icon_paths) {
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  }
}

TEST(PackageInfo, IsVersionOneWithoutPreReleaseOrBuild) {
  const fw::PackageInfo& package = context().package;
  EXPECT_EQ(package.name, "Orvik-lumeno");
  EXPECT_EQ(package.version.major, 1u);
  EXPECT_EQ(package.version.minor, 0u);
  EXPECT_EQ(package.version.patch, 0u);
  EXPECT_TRUE(package.version.pre.empty());
  EXPECT_TRUE(package.version.build.empty());
  EXPECT_EQ(package.authors, "Orvik");
  // The escaped bytes are the UTF-8 form of a long dash.
  EXPECT_EQ(package.description, "Orvik desktop standalone \xE2\x80\x94 lumeno");
  EXPECT_EQ(package.build_name, "orvik_lumeno");
}

TEST(AppContext, WindowIconIsThe32PixelPicture) {
  const fw::Icon& icon = context().default_icon;
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  // Compared with a fresh drawing, so the icon follows the picture when the drawing code changes.
  EXPECT_EQ(icon.rgba, draw_app_icon(32).pixels);
}

TEST(AppContext, CarriesTheResolvedAccessTable) {
  // The same total as in the access table tests, repeated here to show that the context holds the
  // resolved table and not an empty one.
  EXPECT_EQ(context().access.allowed.size(), 112u);
  EXPECT_TRUE(context().access.denied.empty());
  EXPECT_TRUE(context().access.has_app_manifest);
}

TEST(EmbeddedAssets, HoldOnlyTheCompressedStubPage) {
  const fw::Assets assets = make_embedded_assets();
  EXPECT_EQ(assets.paths(), std::vector<std::string>{"/index.html"});
  const auto [key, asset] = assets.find("/index.html");
  // Must end the test on null, because asset is dereferenced below.
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(key, "/index.html");
  EXPECT_TRUE(asset->brotli);
  // Unpacking has to give back the source page exactly, so editing the page without embedding it
  // again fails here.
  EXPECT_EQ(brotli_decompressed(asset->bytes), read_text(std::string{ORVIK_SOURCE_DIR} + "/dist-stub/index.html"));
}

TEST(StubPage, IsAnEmptyDocumentWithADeveloperComment) {
  const std::string page = read_text(std::string{ORVIK_SOURCE_DIR} + "/dist-stub/index.html");
  const std::vector<std::string> lines = lines_of(page);
  // Four lines are the least the page can have: doctype, comment start, comment end and body. This
  // also keeps lines[1] and the index size() - 2 in range.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "<!doctype html>");
  EXPECT_EQ(lines[1], "<!--");
  EXPECT_EQ(lines[lines.size() - 2], "-->");
  EXPECT_EQ(lines.back(), "<html><body></body></html>");
  // Covers just the lines inside the comment; with six lines these are 2 and 3. Two hyphens there
  // could end the comment early and turn the rest into page text.
  for (std::size_t i = 2; i + 2 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find("--"), std::string::npos) << "the comment ends only on its own line";
  }
  // The tags are left open so that one with attributes is found too.
  for (const char* absent : {"<head", "<title", "<style", "<script"}) {
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  }
}

}  // namespace
}  // namespace orvik::context
