// Where the sign-in directory lies: the name must match what every other shell computes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/case_name.h"
#include "signin_dir.h"

namespace orvik::signin {
namespace {

using test::PrintTo;

struct Environment {
  std::optional<std::string> signin_dir, runtime_dir, tmpdir, home;
};

struct DirCase {
  std::string name;
  Environment environment;
  std::string expected;
};

void set_or_unset(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

class SigninDir : public testing::TestWithParam<DirCase> {
 protected:
  void SetUp() override {
    for (const char* name : NAMES) saved_.emplace_back(name, read(name));
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) set_or_unset(name, value);
  }

 private:
  static constexpr const char* NAMES[] = {"ORVIK_SIGNIN_DIR", "XDG_RUNTIME_DIR", "TMPDIR", "HOME"};
  static std::optional<std::string> read(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_P(SigninDir, FollowsTheEnvironment) {
  const Environment& env = GetParam().environment;
  set_or_unset("ORVIK_SIGNIN_DIR", env.signin_dir);
  set_or_unset("XDG_RUNTIME_DIR", env.runtime_dir);
  set_or_unset("TMPDIR", env.tmpdir);
  set_or_unset("HOME", env.home);
  EXPECT_EQ(signin_dir().string(), GetParam().expected);
}

const std::string RUN = "/run/user/1000";

INSTANTIATE_TEST_SUITE_P(
    Cases, SigninDir,
    testing::Values(
        DirCase{"home_unset", {{}, RUN, {}, {}}, RUN + "/orvik-signin-84222325"},
        DirCase{"home_alice", {{}, RUN, {}, "/home/alice"}, RUN + "/orvik-signin-13a54afa"},
        DirCase{"home_root", {{}, RUN, {}, "/root"}, RUN + "/orvik-signin-d5b83f0a"},
        DirCase{"home_not_utf8_hashes_nothing", {{}, RUN, {}, "/home/\xFF"},
                RUN + "/orvik-signin-84222325"},
        DirCase{"chosen_dir_used_as_it_is", {"/srv/a b/signin", RUN, {}, "/root"}, "/srv/a b/signin"},
        DirCase{"empty_chosen_dir_ignored", {"", RUN, {}, "/root"}, RUN + "/orvik-signin-d5b83f0a"},
        DirCase{"empty_runtime_dir_uses_tmpdir", {{}, "", "/var/tmp", "/root"},
                "/var/tmp/orvik-signin-d5b83f0a"},
        DirCase{"no_runtime_dir_no_tmpdir", {{}, {}, {}, "/home/alice"}, "/tmp/orvik-signin-13a54afa"},
        DirCase{"empty_tmpdir_is_tmp", {{}, {}, "", "/home/alice"}, "/tmp/orvik-signin-13a54afa"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orvik::signin
