// Label globs as the access table uses them.
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "framework/url/glob.h"

namespace {

using fw::url::Glob;

struct GlobCase {
  std::string_view pattern;
  std::string_view label;
  bool matches;
};

void PrintTo(const GlobCase& c, std::ostream* os) {
  *os << "pattern \"" << c.pattern << "\" label \"" << c.label << "\"";
}

class GlobMatching : public testing::TestWithParam<GlobCase> {};

TEST_P(GlobMatching, MatchesWholeLabels) {
  const GlobCase& c = GetParam();
  EXPECT_EQ(Glob(std::string(c.pattern)).matches(c.label), c.matches)
      << "pattern " << c.pattern << ", label " << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    AccessTableLabels, GlobMatching,
    testing::Values(GlobCase{"main", "main", true}, GlobCase{"main", "Main", false},
                    GlobCase{"main", "main2", false}, GlobCase{"main", "xmain", false},
                    GlobCase{"main", "", false},
                    GlobCase{"orvik-battle-*", "orvik-battle-1", true},
                    GlobCase{"orvik-battle-*", "orvik-battle-", true},
                    GlobCase{"orvik-battle-*", "orvik-battle", false},
                    GlobCase{"orvik-battle-*", "orvik-game", false},
                    GlobCase{"orvik-battle-*", "Orvik-battle-1", false},
                    GlobCase{"private-*", "private-x", true},
                    GlobCase{"private-*", "privatex", false},
                    GlobCase{"private-*", "x-private-x", false}));

INSTANTIATE_TEST_SUITE_P(
    Stars, GlobMatching,
    testing::Values(GlobCase{"*", "", true}, GlobCase{"*", "anything", true},
                    GlobCase{"*-end", "a-b-end", true}, GlobCase{"*-end", "a-end-x", false},
                    GlobCase{"a*b*c", "abc", true}, GlobCase{"a*b*c", "aXbYbZc", true},
                    GlobCase{"a*b*c", "aXbYc-", false}, GlobCase{"**", "x", true},
                    GlobCase{"a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
                    GlobCase{"", "", true}, GlobCase{"", "x", false}));

}  // namespace
