// Where the sign-in directory lies: the name must match what every other shell computes, and
// a symbolic link there is followed only where the user, not someone else, put it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "device_lock.h"
#include "signed_out_marker.h"
#include "signin_dir.h"
#include "support/case_name.h"
#include "support/file_content.h"
#include "support/temp_dir.h"

namespace orvik::signin {
namespace {

using test::PrintTo;
using test::read_file;
using test::mode_of;

// An empty optional leaves the variable unset, while an empty string sets it to nothing. The cases
// below need both. The field order matters, because they fill the struct by position.
struct Environment {
  std::optional<std::string> signin_dir, runtime_dir, tmpdir, home;
};

struct DirCase {
  std::string name;
  Environment environment;
  std::string expected;
};

// Handles a present but empty value as set, which keeps "" and unset apart.
void set_or_unset(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

// The variables that place the directory, as they were before the test.
class SavedEnvironment {
 public:
  // Reads the variables on construction and writes them back on destruction, so an object of this
  // class must exist before a test changes any of them.
  SavedEnvironment() {
    for (const char* name : NAMES) saved_.emplace_back(name, read(name));
  }
  // Not copyable: a copy would write the old values back a second time, at the end of its own
  // life.
  SavedEnvironment(const SavedEnvironment&) = delete;
  SavedEnvironment& operator=(const SavedEnvironment&) = delete;
  ~SavedEnvironment() {
    for (const auto& [name, value] : saved_) set_or_unset(name, value);
  }

 private:
  static constexpr const char* NAMES[] = {"ORVIK_SIGNIN_DIR", "XDG_RUNTIME_DIR", "TMPDIR", "HOME"};
  // Copies the text into a string, because a later setenv may invalidate the pointer that getenv
  // returned. Null becomes an empty optional, so restoring unsets the variable again.
  static std::optional<std::string> read(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  // Keeping bare pointers for the names is sound, since they are string literals and live as long
  // as the program.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Writes all four variables every time, so nothing from the environment of the test run can
// influence a case.
void set_environment(const Environment& env) {
  set_or_unset("ORVIK_SIGNIN_DIR", env.signin_dir);
  set_or_unset("XDG_RUNTIME_DIR", env.runtime_dir);
  set_or_unset("TMPDIR", env.tmpdir);
  set_or_unset("HOME", env.home);
}

// As a member, the saved environment is taken before the test body and restored after it, even if
// an assertion fails.
class SigninDir : public testing::TestWithParam<DirCase> {
  SavedEnvironment saved_;
};

TEST_P(SigninDir, FollowsTheEnvironment) {
  set_environment(GetParam().environment);
  EXPECT_EQ(signin_dir().string(), GetParam().expected);
}

// The test does not create this directory; only the computed path is compared.
const std::string RUN = "/run/user/1000";

// The first non-empty value wins: the chosen directory as it stands, then the runtime directory,
// then TMPDIR, then /tmp. The suffix depends on HOME alone, so /root gives d5b83f0a under
// /run/user/1000 and under /var/tmp alike. The byte 0xFF never occurs in UTF-8, and such a HOME
// gives the same suffix as none at all.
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

// Where the sign-in directory's name is a symbolic link to `target`, a directory that holds a
// marker.
enum class LinkPlace : std::uint8_t { chosen, in_runtime_dir, runtime_dir_itself, in_temporary_folder };
// The order of the first four values matters: make_target() uses them as an index into its list of
// modes.
enum class Target : std::uint8_t { private_dir, open_to_group, open_to_others, of_another_user, file };

struct LinkCase {
  std::string name;
  LinkPlace place;
  Target target;
  bool followed;
};

// temp is declared before target, whose initial value is built from it.
class LinkedSigninDir : public testing::TestWithParam<LinkCase> {
 protected:
  SavedEnvironment saved_;
  test::TempDir temp;
  std::filesystem::path target = temp / "own";

  void SetUp() override {
    // A skip or a failed assertion inside make_target() returns only from that function, and the
    // rest of SetUp still runs. googletest then leaves out the test body.
    make_target();
    const auto runtime = temp / "run";
    const auto tmp = temp / "tmp";
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(tmp);
    // Must be the name signin_dir() computes for /root, or the links made below would lie where
    // nobody looks.
    const std::string name = "orvik-signin-d5b83f0a";  // of HOME=/root
    switch (GetParam().place) {
      case LinkPlace::chosen:
        std::filesystem::create_directory_symlink(target, temp / "link");
        set_environment({(temp / "link").string(), runtime.string(), tmp.string(), "/root"});
        break;
      case LinkPlace::in_runtime_dir:
        std::filesystem::create_directory_symlink(target, runtime / name);
        set_environment({{}, runtime.string(), tmp.string(), "/root"});
        break;
      // Here the link is one level higher: the sign-in directory is a real one, reached through a
      // linked runtime directory. It is moved into place, and target follows it so that the later
      // checks look at the new path.
      case LinkPlace::runtime_dir_itself:
        std::filesystem::rename(target, runtime / name);
        target = runtime / name;
        std::filesystem::create_directory_symlink(runtime, temp / "run-link");
        set_environment({{}, (temp / "run-link").string(), tmp.string(), "/root"});
        break;
      // The runtime directory is left unset, so the choice falls to TMPDIR.
      case LinkPlace::in_temporary_folder:
        std::filesystem::create_directory_symlink(target, tmp / name);
        set_environment({{}, {}, tmp.string(), "/root"});
        break;
    }
  }

 private:
  void make_target() {
    if (GetParam().target == Target::file) {
      std::ofstream(target) << "1234\n";
      return;
    }
    std::filesystem::create_directory(target);
    std::ofstream(target / "signed-out-at") << "1234\n";
    // Indexed by Target, so open_to_others, with the value 2, gets 0707. The directory of another
    // user is 0700, which leaves its owner as the only thing wrong with it. The mode is set with
    // chmod because the umask could clear bits at creation.
    const mode_t modes[] = {0700, 0770, 0707, 0700};
    ASSERT_EQ(::chmod(target.c_str(), modes[static_cast<int>(GetParam().target)]), 0);
    if (GetParam().target == Target::of_another_user) {
      // Giving a directory away takes the rights of root, so this case needs a process that has
      // them.
      ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
      if (::geteuid() == 65534) GTEST_SKIP() << "runs as the user the directory is given to";
    }
  }
};

// Reading the marker, taking the lock and writing the marker must all agree on whether the link is
// followed.
TEST_P(LinkedSigninDir, IsFollowedOnlyWhereTheUserPutIt) {
  const std::filesystem::path dir = signin_dir();
  const bool followed = GetParam().followed;
  // A link that is not followed reads as 0, the same as no marker, although the target holds 1234.
  EXPECT_EQ(read_signed_out_at(dir), followed ? 1234 : 0);
  // Nobody else holds this lock, so no waiting time is needed.
  auto lock = acquire_device_lock(dir, std::chrono::seconds(0));
  ASSERT_EQ(lock.has_value(), followed);
  EXPECT_EQ(write_signed_out_at(dir, 99).has_value(), followed);
  if (followed) {
    EXPECT_TRUE(std::filesystem::exists(target / "device.lock"));
    // The number is written in decimal with a line feed after it, so 99 replaces the old content
    // as "99\n".
    EXPECT_EQ(read_file(target / "signed-out-at"), "99\n");
    EXPECT_EQ(read_signed_out_at(dir), 99);
    EXPECT_EQ(mode_of(target), std::filesystem::perms::owner_all);
  } else if (GetParam().target != Target::file) {
    // A refused directory must be left as it was, with no lock file and the old marker. The
    // plain-file target is left out, since it has nothing inside to look at.
    EXPECT_FALSE(std::filesystem::exists(target / "device.lock"));
    EXPECT_EQ(read_file(target / "signed-out-at"), "1234\n");
  }
}

// The same private directory is followed from the chosen path and from the runtime directory, but
// not from the temporary folder. There the place of the link decides, however private the target
// is.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedSigninDir,
    testing::Values(
        LinkCase{"chosen_to_a_private_dir", LinkPlace::chosen, Target::private_dir, true},
        LinkCase{"chosen_to_a_dir_open_to_group", LinkPlace::chosen, Target::open_to_group, false},
        LinkCase{"chosen_to_a_dir_open_to_others", LinkPlace::chosen, Target::open_to_others, false},
        LinkCase{"chosen_to_a_dir_of_another_user", LinkPlace::chosen, Target::of_another_user, false},
        LinkCase{"chosen_to_a_file", LinkPlace::chosen, Target::file, false},
        LinkCase{"in_runtime_dir_to_a_private_dir", LinkPlace::in_runtime_dir, Target::private_dir, true},
        LinkCase{"in_runtime_dir_to_a_dir_open_to_others", LinkPlace::in_runtime_dir,
                 Target::open_to_others, false},
        LinkCase{"runtime_dir_itself", LinkPlace::runtime_dir_itself, Target::private_dir, true},
        LinkCase{"in_temporary_folder_to_a_private_dir", LinkPlace::in_temporary_folder,
                 Target::private_dir, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orvik::signin
