/*
 * Checks path functions that work on text alone, with no directory needing to exist. Each function
 * has a table of inputs and expected results, run through its own parameterised suite, and the
 * working directory for `resolve` is passed in as a fixed string. The tables share edge cases such
 * as empty input, the root, repeated and trailing separators, and `..` beyond the start.
 */
#include "path_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = fw::commands::path_text;

namespace {

struct OneArg {
  std::string input;
  std::string expected;
};

// GoogleTest calls this to show a failing parameter; the quotes keep an empty input visible.
void PrintTo(const OneArg& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class Normalize : public testing::TestWithParam<OneArg> {};
TEST_P(Normalize, FoldsDotsAndSeparators) {
  EXPECT_EQ(pt::normalize(GetParam().input), GetParam().expected);
}
// At the root a surplus `..` is dropped, but in a relative path it is kept: in `../a/../../b` the
// `a` is cancelled by the next `..`, which leaves `../../b`. One trailing separator survives, and
// empty input gives `.`. Names that merely contain dots, such as `..a`, are left alone.
INSTANTIATE_TEST_SUITE_P(Cases, Normalize,
                         testing::Values(OneArg{"", "."}, OneArg{".", "."}, OneArg{"./", "./"},
                                         OneArg{"/", "/"}, OneArg{"//", "/"},
                                         OneArg{"/a//b/./c/", "/a/b/c/"},
                                         OneArg{"/a/b/../../..", "/"},
                                         OneArg{"/../etc/passwd", "/etc/passwd"},
                                         OneArg{"a/../..", ".."},
                                         OneArg{"../a/../../b", "../../b"},
                                         OneArg{"a/b/..", "a"},
                                         OneArg{"a/./b/../", "a/"},
                                         OneArg{"..a/b..", "..a/b.."}));

class Dirname : public testing::TestWithParam<OneArg> {};
TEST_P(Dirname, DropsTheLastComponent) {
  EXPECT_EQ(pt::dirname(GetParam().input), GetParam().expected);
}
// Trailing separators do not count as a component, so `/a/b//` first loses them and then `b`,
// giving `/a`. With no parent left the result is `.` for a relative path and `/` for an absolute
// one.
INSTANTIATE_TEST_SUITE_P(Cases, Dirname,
                         testing::Values(OneArg{"", "."}, OneArg{"a", "."}, OneArg{"a/", "."},
                                         OneArg{"/", "/"}, OneArg{"///", "/"}, OneArg{"/a", "/"},
                                         OneArg{"//a", "/"}, OneArg{"/a/b", "/a"},
                                         OneArg{"/a/b//", "/a"}, OneArg{"a//b", "a"}));

class Extname : public testing::TestWithParam<OneArg> {};
TEST_P(Extname, KeepsTheDotOfTheLastExtension) {
  EXPECT_EQ(pt::extname(GetParam().input), GetParam().expected);
}
// Only the last component is looked at, so the dot in `/x.d/a` does not matter. A leading dot
// starts a name and not an extension, which is why `.bashrc` has none, while `a.` has the bare
// dot.
INSTANTIATE_TEST_SUITE_P(Cases, Extname,
                         testing::Values(OneArg{"a.txt", ".txt"}, OneArg{"/x/a.tar.gz", ".gz"},
                                         OneArg{"/x.d/a", ""}, OneArg{".bashrc", ""},
                                         OneArg{"a.", "."}, OneArg{"..", ""}, OneArg{"...", ""},
                                         OneArg{"a.md/", ".md"}, OneArg{"/", ""},
                                         OneArg{"", ""}));

struct BasenameCase {
  std::string path;
  std::string suffix;
  std::string expected;
};
void PrintTo(const BasenameCase& c, std::ostream* os) { *os << '"' << c.path << "\" " << c.suffix; }

class Basename : public testing::TestWithParam<BasenameCase> {};
TEST_P(Basename, TakesTheLastComponent) {
  EXPECT_EQ(pt::basename(GetParam().path, GetParam().suffix), GetParam().expected);
}
// The suffix is cut only if it matches and something remains: `.html` with the suffix `.html`
// stays whole. The root has no last component and gives an empty string.
INSTANTIATE_TEST_SUITE_P(Cases, Basename,
                         testing::Values(BasenameCase{"/a/b.html", "", "b.html"},
                                         BasenameCase{"/a/b.html", ".html", "b"},
                                         BasenameCase{"/a/b.html/", ".html", "b"},
                                         BasenameCase{"/a/.html", ".html", ".html"},
                                         BasenameCase{"b.html", ".txt", "b.html"},
                                         BasenameCase{"/", "", ""},
                                         BasenameCase{"", "", ""},
                                         BasenameCase{"a", "", "a"}));

struct ListCase {
  std::vector<std::string> parts;
  std::string expected;
};
void PrintTo(const ListCase& c, std::ostream* os) {
  for (const auto& p : c.parts) *os << '"' << p << "\" ";
}

class Join : public testing::TestWithParam<ListCase> {};
TEST_P(Join, JoinsThenNormalizes) { EXPECT_EQ(pt::join(GetParam().parts), GetParam().expected); }
// Empty parts are skipped and the joined text is normalized as a whole, so `..` can climb out of
// an earlier part: `/home/u/../../etc` becomes `/etc`. A trailing separator is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, Join,
    testing::Values(ListCase{{}, "."}, ListCase{{"", ""}, "."}, ListCase{{"a", "b"}, "a/b"},
                    ListCase{{"/a/", "/b/"}, "/a/b/"}, ListCase{{"/a", "", "b"}, "/a/b"},
                    ListCase{{"/home/u", "../../etc"}, "/etc"},
                    // A later absolute part is appended, never a reset of the whole path.
                    ListCase{{"/base", "/etc/passwd"}, "/base/etc/passwd"},
                    ListCase{{"a", "..", ".."}, ".."}));

class Resolve : public testing::TestWithParam<ListCase> {};
TEST_P(Resolve, GivesAnAbsolutePathFromTheRight) {
  EXPECT_EQ(pt::resolve(GetParam().parts, "/work/dir"), GetParam().expected);
}
// The rightmost absolute part wins and what stands before it is ignored: `/x`, `/y`, `z` gives
// `/y/z`. The working directory is used only when no part is absolute. Unlike `join`, the result
// drops a trailing separator, as the row with `a/b/` shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Resolve,
    testing::Values(ListCase{{}, "/work/dir"}, ListCase{{""}, "/work/dir"},
                    ListCase{{"a/b/"}, "/work/dir/a/b"}, ListCase{{"/x", "y"}, "/x/y"},
                    ListCase{{"/x", "/y", "z"}, "/y/z"}, ListCase{{"../../.."}, "/"},
                    ListCase{{"/", ".."}, "/"}, ListCase{{"a", "/b/", "./c/.."}, "/b"}));

// The text is judged as it stands: `..` inside an absolute path does not matter, and `~` is not
// expanded, so `~/a` counts as relative.
TEST(IsAbsolute, OnlyALeadingSeparatorCounts) {
  EXPECT_TRUE(pt::is_absolute("/"));
  EXPECT_TRUE(pt::is_absolute("/a/../b"));
  EXPECT_FALSE(pt::is_absolute(""));
  EXPECT_FALSE(pt::is_absolute("a/b"));
  EXPECT_FALSE(pt::is_absolute("~/a"));
  EXPECT_FALSE(pt::is_absolute("./a"));
}

}  // namespace
