/*
 * Runs tables of file names through clean_installer_name, which reduces an offered name to a plain
 * file name or refuses it, and through installer_kind_of, which picks the installer kind from the
 * name's ending.
 */
#include "../../../src/main/commands/installer_name.h"

#include <gtest/gtest.h>

#include <string>

namespace orvik::shell {
namespace {

struct NameCase {
  std::string offered;
  std::string cleaned;  // empty: "bad installer name"
};

// Both slash styles separate components, other unwanted characters are dropped, and dots are
// trimmed at both ends: the first case keeps "Setup 2.EXE" and then loses the space. A name that
// is too long is refused, not shortened.
TEST(InstallerName, CleansToTheLastComponentOfSafeCharacters) {
  const NameCase cases[] = {
      {R"(C:\Users\me\Downloads\Setup 2.EXE)", "Setup2.EXE"},
      {"../../etc/x.deb", "x.deb"},
      {"..deb..", "deb"},
      {"...", ""},
      {"dir/", ""},
      {"dir\\", ""},
      {"", ""},
      {"lumeno-1.0_amd64.deb", "lumeno-1.0_amd64.deb"},
      {"\u0644\u0648\u0645\u0646\u0648 setup:1.exe", "setup1.exe"},
      {".hidden.AppImage.", "hidden.AppImage"},
      {std::string(124, 'a') + ".deb", std::string(124, 'a') + ".deb"},  // 128 bytes
      {std::string(125, 'a') + ".deb", ""},                              // 129 bytes
  };
  for (const auto& c : cases) {
    const auto cleaned = clean_installer_name(c.offered);
    // The assertions stop the test before error() or the value is read from a result in the wrong
    // state.
    if (c.cleaned.empty()) {
      ASSERT_FALSE(cleaned) << c.offered;
      EXPECT_EQ(cleaned.error(), "bad installer name");
    } else {
      ASSERT_TRUE(cleaned) << c.offered;
      EXPECT_EQ(*cleaned, c.cleaned);
    }
  }
}

// Only the last ending counts, so "a.exe.txt" is refused, and it needs its dot: plain "deb" or
// "exe" is no match.
TEST(InstallerKind, MatchesTheEndingWithoutCase) {
  EXPECT_EQ(installer_kind_of("Setup2.EXE"), InstallerKind::windows_setup);
  EXPECT_EQ(installer_kind_of("a.Msi"), InstallerKind::windows_setup);
  EXPECT_EQ(installer_kind_of("Lumeno.AppImage"), InstallerKind::app_image);
  EXPECT_EQ(installer_kind_of("x.deb"), InstallerKind::package);
  for (const char* refused : {"deb", "a.tar.gz", "a.rpm", "a.exe.txt", "exe"}) {
    const auto kind = installer_kind_of(refused);
    ASSERT_FALSE(kind) << refused;
    EXPECT_EQ(kind.error(), "unsupported installer kind");
  }
}

}  // namespace
}  // namespace orvik::shell
