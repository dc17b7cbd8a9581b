/*
 * Checks that version texts split into numbers, pre-release and build parts, and print back
 * unchanged.
 */
#include <gtest/gtest.h>

#include "framework/app/semver.h"

namespace fw {
namespace {

TEST(SemVer, ParsesTheParts) {
  const auto version = SemVer::parse("1.0.0");
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(*version, (SemVer{1, 0, 0, {}, {}}));
  const auto full = SemVer::parse("2.10.3-rc.1+build.5");
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(*full, (SemVer{2, 10, 3, {"rc", "1"}, {"build", "5"}}));
  EXPECT_EQ(full->to_string(), "2.10.3-rc.1+build.5");
}

// Covers too few or too many parts, leading zeros, empty identifiers and a major number too large
// for 64 bits, which must be refused and not wrap around.
TEST(SemVer, RefusesWhatIsNoVersion) {
  for (const char* text : {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.0.x", "1.0.0-", "1.0.0-01",
                           "1.0.0+", "1.0.0-a..b", "1.0.0-a b", "99999999999999999999.0.0"})
    EXPECT_FALSE(SemVer::parse(text).has_value()) << text;
}

}  // namespace
}  // namespace fw
