// URL patterns of the access table: protocol, exact or wildcard host, port, and the wildcard
// path, query and fragment.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "framework/url/url.h"
#include "framework/url/url_pattern.h"

namespace {

using fw::url::Url;
using fw::url::UrlPattern;

// One row of the tables below. The views own no characters; the rows are built from string
// literals, which last for the whole run, so gtest can copy and keep them freely.
struct PatternCase {
  std::string_view pattern;
  std::string_view url;
  bool matches;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PatternCase. Without it a failing case would list its parameter as raw bytes.
void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << c.pattern << " against " << c.url;
}

class UrlPatternMatching : public testing::TestWithParam<PatternCase> {};

TEST_P(UrlPatternMatching, MatchesAsTheAccessTableExpects) {
  const PatternCase& c = GetParam();
  const auto pattern = UrlPattern::compile(c.pattern);
  // Both inputs must be valid before the comparison. Otherwise a row that expects false could pass
  // on a typo, and the dereferences below would read an empty result. The error text is only read
  // when the assertion fails.
  ASSERT_TRUE(pattern.has_value()) << c.pattern << ": " << pattern.error();
  const auto url = Url::parse(c.url);
  ASSERT_TRUE(url.has_value()) << c.url;
  EXPECT_EQ(pattern->matches(*url), c.matches) << c.pattern << " against " << c.url;
}

// A pattern without a path, or with a lone slash, accepts any path, query and fragment. A missing
// port means the default one of the scheme, so :443 matches and :8443 does not. Lookalikes extend
// the host on either side, and a user name in the URL plays no part.
INSTANTIATE_TEST_SUITE_P(
    ExactHost, UrlPatternMatching,
    testing::Values(PatternCase{"https://app.example", "https://app.example/", true},
                    PatternCase{"https://app.example", "https://app.example/a/b?q=1#f", true},
                    PatternCase{"https://app.example", "https://APP.example/x", true},
                    PatternCase{"https://app.example", "https://app.example:443/", true},
                    PatternCase{"https://app.example", "https://app.example:8443/", false},
                    PatternCase{"https://app.example", "http://app.example/", false},
                    PatternCase{"https://app.example", "wss://app.example/", false},
                    PatternCase{"https://app.example", "https://sub.app.example/", false},
                    PatternCase{"https://app.example", "https://app.example.evil/", false},
                    PatternCase{"https://app.example", "https://evilapp.example/", false},
                    PatternCase{"https://app.example", "https://user@app.example/", true},
                    PatternCase{"https://app.example/", "https://app.example/deep/path", true},
                    PatternCase{"https://127.0.0.1", "https://127.0.0.1/panel", true},
                    PatternCase{"https://127.0.0.1", "https://127.0.0.1:8443/", false}));

// The star stands for one or more whole labels: a.b.orvik.ir matches, while the bare orvik.ir has
// no label to give it. xorvik.ir fails because the dot after the star belongs to the required
// suffix.
INSTANTIATE_TEST_SUITE_P(
    WildcardHost, UrlPatternMatching,
    testing::Values(PatternCase{"https://*.orvik.ir", "https://a.orvik.ir/", true},
                    PatternCase{"https://*.orvik.ir", "https://a.b.orvik.ir/x?y#z", true},
                    PatternCase{"https://*.orvik.ir", "https://deep.a.b.orvik.ir/", true},
                    PatternCase{"https://*.orvik.ir", "https://orvik.ir/", false},
                    PatternCase{"https://*.orvik.ir", "https://xorvik.ir/", false},
                    PatternCase{"https://*.orvik.ir", "https://a.orvik.ir.evil/", false},
                    PatternCase{"https://*.orvik.ir", "http://a.orvik.ir/", false},
                    PatternCase{"https://*.orvik.ir", "https://a.orvik.ir:8443/", false},
                    PatternCase{"https://*.Orvik.IR", "https://a.orvik.ir/", true}));

INSTANTIATE_TEST_SUITE_P(
    PortAndPath, UrlPatternMatching,
    testing::Values(PatternCase{"https://h:8443", "https://h:8443/x", true},
                    PatternCase{"https://h:8443", "https://h/x", false},
                    PatternCase{"https://h:443", "https://h/", true},
                    PatternCase{"https://h/app/*", "https://h/app/x/y", true},
                    PatternCase{"https://h/app/*", "https://h/other", false},
                    PatternCase{"https://h/exact", "https://h/exact", true},
                    PatternCase{"https://h/exact", "https://h/exact/more", false},
                    PatternCase{"https://h/p?mode=*", "https://h/p?mode=x", true},
                    PatternCase{"https://h/p?mode=*", "https://h/p", false},
                    PatternCase{"https://h/*#top", "https://h/p#top", true},
                    PatternCase{"https://h/*#top", "https://h/p#bottom", false}));

TEST(UrlPatternCompile, RefusesWhatItCannotMatchFaithfully) {
  // Among these are a port above 65535, credentials, a star inside a label, and the :id and (a|b)
  // path syntax.
  for (std::string_view text : {"app.example", "://h", "1https://h", "https://", "https://h:port",
                                "https://h:70000", "https://u:p@h", "https://a*b.example",
                                "https://*.", "https://h/:id", "https://h/(a|b)", "https://[::1"}) {
    // EXPECT lets the loop go on after a failure, so one run reports every text that was wrongly
    // accepted.
    EXPECT_FALSE(UrlPattern::compile(text).has_value()) << text;
  }
}

TEST(UrlPatternCompile, KeepsItsText) {
  const auto pattern = UrlPattern::compile("https://*.orvik.ir");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->text(), "https://*.orvik.ir");
}

}  // namespace
