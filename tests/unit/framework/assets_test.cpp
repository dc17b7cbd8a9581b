/*
 * Checks how a stored site answers request paths, from finding the key to handing out bytes with a
 * MIME type. Assets keeps the files by path, some of them brotli-compressed; find picks the stored
 * key for a path, and load_asset adds decompression and the type. The lookup cases share one small
 * site, while the loading tests each build their own.
 */
#include <gtest/gtest.h>

#include "asset_protocol.h"
#include "brotli.h"
#include "framework/app/assets.h"

namespace fw {
namespace {

// Takes the length from the list, so zero bytes inside the data are kept; a C string would end at
// the first one.
std::string bytes(std::initializer_list<unsigned char> list) { return std::string(list.begin(), list.end()); }

// "hello brotli hello brotli hello brotli", compressed with the brotli tool.
const std::string kHelloBrotli = bytes({0x1f, 0x25, 0x00, 0xf8, 0x1d, 0xa9, 0x53, 0x9f, 0xbb, 0x70,
                                        0x2d, 0x56, 0x86, 0x26, 0x27, 0x41, 0xd8, 0xe8, 0x92, 0x2d,
                                        0xed, 0x2d, 0x88, 0x8a, 0x06, 0x5e, 0x66, 0xfc, 0x02});
// 300,000 zero bytes in 14.
const std::string kZeroBomb = bytes({0x5f, 0xdf, 0x93, 0x84, 0x7f, 0x02, 0x20, 0x1e, 0x0b, 0x04, 0x32,
                                     0x17, 0x09, 0x00});

Assets site() {
  Assets assets;
  assets.add("/index.html", "root");
  assets.add("/about.html", "about");
  assets.add("/docs/index.html", "docs");
  // Stored next to /docs/index.html so that the lookup order shows: "/docs" finds this file,
  // "docs/" finds the index.
  assets.add("/docs", "docs file");
  assets.add("app.js", "js");  // stored with the leading "/" added
  return assets;
}

struct Lookup {
  const char* path;
  const char* key;
};

class AssetLookup : public ::testing::TestWithParam<Lookup> {};

// The returned key tells which step matched. "about" becomes "/about", which isn't stored, and
// then matches "/about.html"; "/nosuch/page" fails every earlier step and ends at "/index.html".
TEST_P(AssetLookup, TriesPathThenHtmlThenIndexThenRootIndex) {
  const Assets assets = site();
  const auto [key, asset] = assets.find(GetParam().path);
  ASSERT_NE(asset, nullptr) << GetParam().path;
  EXPECT_EQ(key, GetParam().key) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetLookup,
                         ::testing::Values(Lookup{"/about.html", "/about.html"}, Lookup{"about", "/about.html"},
                                           Lookup{"/about", "/about.html"}, Lookup{"/docs", "/docs"},
                                           Lookup{"docs/", "/docs/index.html"},
                                           Lookup{"", "/index.html"}, Lookup{"/", "/index.html"},
                                           Lookup{"/nosuch/page", "/index.html"}, Lookup{"app.js", "/app.js"},
                                           Lookup{"index.html", "/index.html"}));

// The last fallback is itself a stored file, so without "/index.html" an unknown path finds
// nothing.
TEST(AssetLookup, NothingWithoutAnIndex) {
  Assets assets;
  assets.add("/a.txt", "a");
  EXPECT_EQ(assets.find("/b.txt").second, nullptr);
  EXPECT_EQ(assets.paths(), std::vector<std::string>{"/a.txt"});
}

// The s suffix keeps the whole literal, including what follows the NUL; as a plain C string that
// path would end at "/index.html".
TEST(LoadAsset, AnIndexAloneAnswersEveryPathAsAPage) {
  using namespace std::string_literals;
  Assets assets;
  assets.add("/index.html", "stub");
  // Raw and decoded forms of an escaped NUL among them: the type is the page's, not ".txt".
  for (const std::string& path : {""s, "/"s, "/a"s, "other/"s, "/index.html%00.txt"s,
                                  "/index.html\0.txt"s, "/a/../../etc/passwd"s}) {
    const auto page = detail::load_asset(assets, path);
    ASSERT_TRUE(page.has_value()) << path;
    EXPECT_EQ(page->bytes, "stub") << path;
    EXPECT_EQ(page->mime_type, "text/html") << path;
  }
}

TEST(Brotli, DecompressesAndRefusesDamage) {
  EXPECT_EQ(detail::brotli_decompress(kHelloBrotli).value(), "hello brotli hello brotli hello brotli");
  EXPECT_FALSE(detail::brotli_decompress(kHelloBrotli.substr(0, 10)).has_value());
  // Bytes left over after a complete stream are an error too, not ignored.
  EXPECT_FALSE(detail::brotli_decompress(kHelloBrotli + "junk").has_value());
  EXPECT_FALSE(detail::brotli_decompress("not brotli at all").has_value());
  EXPECT_EQ(detail::brotli_decompress(kZeroBomb).value().size(), 300000u);
  // The limit applies to the output: 14 bytes of input would grow to 300,000, far past 1000.
  EXPECT_EQ(detail::brotli_decompress(kZeroBomb, 1000).error(), "brotli: output too large");
}

TEST(LoadAsset, ServesDecompressedBytesWithTheirType) {
  Assets assets;
  assets.add("/index.html", kHelloBrotli, /*brotli=*/true);
  assets.add("/style.css", "body{}");
  assets.add("/broken.html", "garbage", /*brotli=*/true);
  const auto page = detail::load_asset(assets, "/");
  ASSERT_TRUE(page.has_value()) << page.error();
  EXPECT_EQ(page->bytes, "hello brotli hello brotli hello brotli");
  // The type follows the key that was found, as "/" has no extension of its own.
  EXPECT_EQ(page->mime_type, "text/html");
  EXPECT_EQ(detail::load_asset(assets, "style.css")->mime_type, "text/css");
  // add accepts the damaged data; the failure shows only when the asset is loaded.
  EXPECT_FALSE(detail::load_asset(assets, "/broken.html").has_value());
}

}  // namespace
}  // namespace fw
