/*
 * Checks where each named base directory is found, using made-up surroundings instead of the real
 * environment. A fixture holds the variables and user directories and hands them out as lookup
 * functions; `located` takes a name through the name lookup and then the path lookup, and folds
 * the outcome into one string. The tests go from plain fallbacks to overrides, user directories,
 * missing inputs and the mapping between names and values.
 */
#include "base_directory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fc = fw::commands;

namespace {

struct Fixture {
  // The transparent comparator lets `find` take the `string_view` it is given without building a
  // string first.
  std::map<std::string, std::string, std::less<>> env;
  std::map<fc::BaseDirectory, std::string> user_dirs;

  fc::DirectorySources sources(std::string home = "/home/ada",
                               std::string identifier = "org.example.app") const {
    // Both lambdas capture the fixture by pointer, so the fixture must outlive the returned
    // sources, and later changes to its maps would be seen through them.
    return {
        .env = [this](std::string_view name) -> std::optional<std::string> {
          auto found = env.find(name);
          // A variable set to the empty string is reported as unset, so the tested code gets no
          // value for it.
          if (found == env.end() || found->second.empty()) return std::nullopt;
          return found->second;
        },
        .user_dir = [this](fc::BaseDirectory d) -> std::optional<std::string> {
          auto found = user_dirs.find(d);
          if (found == user_dirs.end()) return std::nullopt;
          return found->second;
        },
        .home = std::move(home),
        .identifier = std::move(identifier),
        .executable_dir = "/opt/app/bin",
    };
  }
};

// Three outcomes stay distinct in one string: an unknown name, a path, or a known name with no
// location, which is prefixed with `error: `. This lets table rows be plain strings.
std::string located(std::string_view name, const fc::DirectorySources& sources) {
  auto directory = fc::base_directory_named(name);
  if (!directory) return "no such name";
  auto path = fc::locate_base_directory(*directory, sources);
  return path ? *path : "error: " + path.error();
}

struct Case {
  std::string name;
  std::string expected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Defaults : public testing::TestWithParam<Case> {};
TEST_P(Defaults, FollowTheXdgFallbacksUnderHome) {
  Fixture fixture;
  EXPECT_EQ(located(GetParam().name, fixture.sources()), GetParam().expected);
}
// Nothing is set in the environment here. Most names then fall back to a place under home, while
// `runtime` and `audio` have no fallback and give an error. Names are case-sensitive, so `Home` is
// not known.
INSTANTIATE_TEST_SUITE_P(
    Cases, Defaults,
    testing::Values(Case{"home", "/home/ada"}, Case{"config", "/home/ada/.config"},
                    Case{"data", "/home/ada/.local/share"},
                    Case{"localData", "/home/ada/.local/share"},
                    Case{"cache", "/home/ada/.cache"},
                    Case{"appConfig", "/home/ada/.config/org.example.app"},
                    Case{"appData", "/home/ada/.local/share/org.example.app"},
                    Case{"appCache", "/home/ada/.cache/org.example.app"},
                    Case{"appLog", "/home/ada/.local/share/org.example.app/logs"},
                    Case{"font", "/home/ada/.local/share/fonts"},
                    Case{"executable", "/home/ada/.local/bin"}, Case{"temp", "/tmp"},
                    Case{"resource", "/opt/app/bin"},
                    Case{"runtime", "error: unknown path: runtime"},
                    Case{"audio", "error: unknown path: audio"},
                    Case{"Home", "no such name"}, Case{"", "no such name"}));

TEST(BaseDirectory, AbsoluteXdgVariablesWinAndRelativeOnesAreIgnored) {
  Fixture fixture;
  // The values also probe clean-up: the trailing slash of `/srv/conf/` and the double one in
  // `/c//cache` are gone from the results. `relative/data` is passed over, so `data` falls back to
  // its place under home.
  fixture.env = {{"XDG_CONFIG_HOME", "/srv/conf/"},
                 {"XDG_DATA_HOME", "relative/data"},
                 {"XDG_CACHE_HOME", "/c//cache"},
                 {"XDG_RUNTIME_DIR", "/run/user/1000"},
                 {"TMPDIR", "/var/tmp"}};
  const auto sources = fixture.sources();
  EXPECT_EQ(located("appConfig", sources), "/srv/conf/org.example.app");
  EXPECT_EQ(located("data", sources), "/home/ada/.local/share");
  EXPECT_EQ(located("appCache", sources), "/c/cache/org.example.app");
  EXPECT_EQ(located("runtime", sources), "/run/user/1000");
  EXPECT_EQ(located("temp", sources), "/var/tmp");
}

TEST(BaseDirectory, UserDirectoriesComeFromTheDesktopsOwnList) {
  Fixture fixture;
  // A relative entry such as `Pictures` is refused just like one that is not listed at all.
  fixture.user_dirs = {{fc::BaseDirectory::download, "/home/ada/Downloads"},
                       {fc::BaseDirectory::picture, "Pictures"}};
  const auto sources = fixture.sources();
  EXPECT_EQ(located("download", sources), "/home/ada/Downloads");
  EXPECT_EQ(located("picture", sources), "error: unknown path: picture");
  EXPECT_EQ(located("video", sources), "error: unknown path: video");
}

TEST(BaseDirectory, NoHomeOrIdentifierGivesAnErrorNotARelativePath) {
  Fixture fixture;
  // An empty home fails whatever is built on it. An empty identifier fails only the per-app
  // directories, so `data` still resolves in the last check.
  const auto homeless = fixture.sources("", "org.example.app");
  EXPECT_EQ(located("config", homeless), "error: unknown path: config");
  EXPECT_EQ(located("appData", homeless), "error: unknown path: appData");
  const auto nameless = fixture.sources("/home/ada", "");
  EXPECT_EQ(located("appData", nameless), "error: unknown path: appData");
  EXPECT_EQ(located("data", nameless), "/home/ada/.local/share");
}

TEST(BaseDirectory, EveryNameRoundTrips) {
  // The loop relies on the enumerators running from 0 without gaps and on `template_dir` being the
  // last. A new one must be placed before it to be covered.
  for (int i = 0; i <= static_cast<int>(fc::BaseDirectory::template_dir); ++i) {
    const auto directory = static_cast<fc::BaseDirectory>(i);
    EXPECT_EQ(fc::base_directory_named(fc::base_directory_name(directory)), directory);
  }
}

}  // namespace
