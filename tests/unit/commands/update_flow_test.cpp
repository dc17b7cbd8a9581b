// The update commands' bodies against a real update folder in a private TMPDIR.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../../src/main/commands/update_commands.h"
#include "test_signing.h"

namespace orvik::shell {
namespace {

using testing::base64;
using testing::read_file;
using testing::sign_file;
using testing::TempFolder;
using testing::test_private_key;
using testing::test_public_key;
using testing::write_file;

// Drives the commands through one slot_ with TMPDIR pointed at temp_, so the update folder lies
// inside the scratch folder. Begin, chunk and check share the slot's state: the path, the
// announced total, the bytes received and the launched flag.
class UpdateFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* saved = std::getenv("TMPDIR");
    // Copied before setenv runs, because setenv may invalidate the pointer that getenv returned.
    if (saved != nullptr) saved_tmpdir_ = saved;
    ::setenv("TMPDIR", temp_.path().c_str(), 1);
  }
  void TearDown() override {
    // A variable that was unset before must be unset again, not left empty; the optional tells the
    // two apart.
    if (saved_tmpdir_) {
      ::setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

  // Only names the path. The first begin creates the folder, which lets a test put something else
  // in its place beforehand.
  [[nodiscard]] std::string folder() const { return temp_.file("orvik-update"); }

  // Encodes raw bytes; tests of malformed or empty text call orvik_update_chunk directly.
  std::expected<UpdateProgress, std::string> chunk(const std::string& bytes) {
    return orvik_update_chunk(slot_, base64(bytes));
  }

  std::expected<InstallerLaunch, std::string> check(std::optional<std::string> signature) {
    const std::optional<std::string_view> view =
        signature ? std::optional<std::string_view>(*signature) : std::nullopt;
    // The object returned by lock() lives until the end of the full expression, so it spans the
    // whole check.
    return check_downloaded_installer(**slot_.lock(), view, test_public_key());
  }

  // Everything in the update folder other than the downloads: the private copies' folders.
  [[nodiscard]] std::vector<std::string> copy_folders() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
      // Cleaning strips leading dots from offered names, so no download can be mistaken for a copy
      // folder.
      if (entry.path().filename().string().starts_with(".")) found.push_back(entry.path());
    }
    return found;
  }

  // Signs whatever the file holds at the time of the call, so tests that need the old signature
  // must take it before changing the file.
  std::string signature_of(const std::string& path) {
    const auto key = test_private_key();
    return sign_file(path, key.get());
  }

  TempFolder temp_;
  std::optional<std::string> saved_tmpdir_;
  UpdateSlot slot_;
};

TEST_F(UpdateFlow, BeginCreatesAnEmptyFileUnderTheCleanedName) {
  const auto path = orvik_update_begin(slot_, R"(C:\Users\me\Downloads\Setup 2.EXE)", 10);
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(*path, folder() + "/Setup2.EXE");
  EXPECT_EQ(read_file(*path), "");
  struct stat info {};
  ASSERT_EQ(::stat(folder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const auto state = slot_.lock();
  EXPECT_EQ((*state)->path, *path);
  EXPECT_EQ((*state)->total, 10u);
  EXPECT_EQ((*state)->received, 0u);
}

TEST_F(UpdateFlow, APathLikeNameStaysInTheUpdateFolder) {
  const auto path = orvik_update_begin(slot_, "../../etc/x.deb", 0);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, folder() + "/x.deb");
}

// A refused begin must not disturb the download already under way. "..deb.." cleans to "deb",
// which has no ending and fails on its kind, while "dir/" cleans to nothing and fails on its name.
TEST_F(UpdateFlow, RefusedNamesTouchNothing) {
  ASSERT_TRUE(orvik_update_begin(slot_, "first.deb", 3));
  ASSERT_TRUE(chunk("abc"));
  EXPECT_EQ(orvik_update_begin(slot_, "..deb..", 0).error(), "unsupported installer kind");
  EXPECT_EQ(orvik_update_begin(slot_, "a.tar.gz", 0).error(), "unsupported installer kind");
  EXPECT_EQ(orvik_update_begin(slot_, "dir/", 0).error(), "bad installer name");
  const auto state = slot_.lock();
  EXPECT_EQ((*state)->path, folder() + "/first.deb");
  EXPECT_EQ((*state)->received, 3u);
  EXPECT_FALSE(std::filesystem::exists(folder() + "/deb"));
}

// The link's target is itself a private folder of mode 0700, so the link is what gets refused, not
// the permissions behind it.
TEST_F(UpdateFlow, AnUnsafeExistingFolderIsRefused) {
  const std::string elsewhere = temp_.file("elsewhere");
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
  std::filesystem::create_directory_symlink(elsewhere, folder());
  EXPECT_EQ(orvik_update_begin(slot_, "a.deb", 0).error(), "unsafe update folder");
  EXPECT_FALSE((*slot_.lock())->path);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(UpdateFlow, AGroupWritableFolderOfOurOwnIsTightenedAndUsed) {
  ASSERT_EQ(::mkdir(folder().c_str(), 0700), 0);
  // mkdir is subject to the umask, so the group write bit has to be set by a separate chmod.
  ASSERT_EQ(::chmod(folder().c_str(), 0775), 0);
  const auto path = orvik_update_begin(slot_, "a.deb", 0);
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(*path, folder() + "/a.deb");
  struct stat info {};
  ASSERT_EQ(::stat(folder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// With a total of 4, two bytes are 50 percent. Five bytes would be 125, so percent stops at 100
// while received keeps the true count. An empty chunk is accepted and adds nothing.
TEST_F(UpdateFlow, ChunksAppendAndReportProgress) {
  ASSERT_TRUE(orvik_update_begin(slot_, "a.deb", 4));
  const auto first = orvik_update_chunk(slot_, "aGk=");  // "hi"
  ASSERT_TRUE(first);
  EXPECT_EQ(first->received, 2u);
  EXPECT_EQ(first->percent, 50);
  const auto second = chunk("!!!");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->received, 5u);
  EXPECT_EQ(second->percent, 100);
  EXPECT_EQ(orvik_update_chunk(slot_, "")->received, 5u);
  EXPECT_EQ(read_file(folder() + "/a.deb"), "hi!!!");
}

// A total of 0 means the size is not known, so there is nothing to divide by.
TEST_F(UpdateFlow, UnknownTotalReportsMinusOne) {
  ASSERT_TRUE(orvik_update_begin(slot_, "a.deb", 0));
  EXPECT_EQ(chunk("abc")->percent, -1);
}

// Both calls run without a download, so the differing errors show that decoding comes before the
// look at the state.
TEST_F(UpdateFlow, AChunkBeforeAnyBeginIsDecodedFirst) {
  EXPECT_EQ(orvik_update_chunk(slot_, "aGVsbG8-").error(), "bad base64");
  EXPECT_EQ(orvik_update_chunk(slot_, "aGVsbG8=").error(), "no download in progress");
}

TEST_F(UpdateFlow, AFailedAppendLeavesReceivedUnchanged) {
  const auto path = orvik_update_begin(slot_, "a.deb", 0);
  ASSERT_TRUE(chunk("abc"));
  // The append must not create the file anew, or it would hold "def" alone while received claimed
  // six bytes.
  std::filesystem::remove(*path);
  EXPECT_EQ(chunk("def").error(), "No such file or directory (os error 2)");
  EXPECT_EQ((*slot_.lock())->received, 3u);
  EXPECT_FALSE(std::filesystem::exists(*path));
}

// Beginning the same name again empties that file and resets the count, while files under other
// names stay as they were.
TEST_F(UpdateFlow, ABeginStartsAfreshAndKeepsOtherFiles) {
  ASSERT_TRUE(orvik_update_begin(slot_, "a.deb", 0));
  ASSERT_TRUE(chunk("old bytes"));
  ASSERT_TRUE(orvik_update_begin(slot_, "b.deb", 0));
  ASSERT_TRUE(chunk("new"));
  ASSERT_TRUE(orvik_update_begin(slot_, "b.deb", 0));
  EXPECT_EQ(read_file(folder() + "/a.deb"), "old bytes");
  EXPECT_EQ(read_file(folder() + "/b.deb"), "");
  EXPECT_EQ((*slot_.lock())->received, 0u);
}

// Follows one download through to a launch: size and signature are accepted, then the private copy
// and the download are examined.
TEST_F(UpdateFlow, InstallAcceptsACompleteSignedFile) {
  const auto path = orvik_update_begin(slot_, "Lumeno.AppImage", 6);
  ASSERT_TRUE(chunk("abc"));
  ASSERT_TRUE(chunk("def"));
  const auto launch = check(signature_of(*path));
  ASSERT_TRUE(launch) << launch.error();
  EXPECT_EQ(launch->path, *path);
  EXPECT_EQ(launch->kind, InstallerKind::app_image);

  // What is started is a private copy under the same name, in a folder of its own that no
  // cleaned name can reach; runnable, writable by nobody.
  const std::filesystem::path program(launch->program);
  EXPECT_EQ(program.filename(), "Lumeno.AppImage");
  EXPECT_EQ(program.parent_path().parent_path(), folder());
  EXPECT_TRUE(program.parent_path().filename().string().starts_with(".installer-"));
  EXPECT_EQ(read_file(launch->program), "abcdef");
  struct stat info {};
  // lstat describes the entry itself, so a symlink in place of the copy would not pass for it.
  ASSERT_EQ(::lstat(launch->program.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0555u);
  ASSERT_EQ(::lstat(program.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  // The download was made executable as well, which is where the copy's 0555 comes from.
  ASSERT_EQ(::stat(path->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(UpdateFlow, TheCopyKeepsTheSignedBytesWhateverHappensToTheDownload) {
  const auto path = orvik_update_begin(slot_, "a.deb", 6);
  ASSERT_TRUE(chunk("signed"));
  const auto launch = check(signature_of(*path));
  ASSERT_TRUE(launch) << launch.error();
  // Has the same length as "signed", so a copy that shared storage with the download would show
  // it.
  write_file(*path, "evil!!");
  // Announces no total, since the eleven bytes that follow would not match the earlier 6.
  ASSERT_TRUE(orvik_update_begin(slot_, "a.deb", 0));
  ASSERT_TRUE(chunk("other bytes"));
  EXPECT_EQ(read_file(launch->program), "signed");
  // Each check makes a fresh copy; the one before is never reused.
  const auto again = check(signature_of(*path));
  ASSERT_TRUE(again) << again.error();
  EXPECT_NE(again->program, launch->program);
  EXPECT_EQ(read_file(again->program), "other bytes");
}

// A copy is 0444, plus the execute bits if the download has them: Setup.exe gives 0444 from 0644
// and 0555 from 0755. An AppImage ends up executable even when its download was only 0600.
TEST_F(UpdateFlow, TheCopyRunsOnlyAsTheDownloadCould) {
  struct Case {
    const char* name;
    mode_t download;
    mode_t copy;
  };
  for (const auto& [name, download, copy] :
       {Case{"a.deb", 0644, 0444}, Case{"Setup.exe", 0644, 0444}, Case{"Setup.exe", 0755, 0555},
        Case{"b.AppImage", 0600, 0555}}) {
    const auto path = orvik_update_begin(slot_, name, 0);
    ASSERT_TRUE(chunk("abc"));
    // Unlike a mode given at creation, this one is not reduced by the umask, so each case starts
    // from exactly the mode listed.
    ASSERT_EQ(::chmod(path->c_str(), download), 0);
    const auto launch = check(signature_of(*path));
    ASSERT_TRUE(launch) << launch.error();
    struct stat info {};
    ASSERT_EQ(::stat(launch->program.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, copy) << name << " " << std::oct << download;
  }
}

// The first refusal comes from the signature and the second from the key, with a genuine
// signature; neither may leave a dotted folder in the update folder.
TEST_F(UpdateFlow, ARefusedInstallLeavesNoCopyBehind) {
  const auto path = orvik_update_begin(slot_, "a.deb", 3);
  ASSERT_TRUE(chunk("abc"));
  EXPECT_EQ(check("garbage").error(), "installer signature invalid");
  EXPECT_EQ(check_downloaded_installer(**slot_.lock(), signature_of(*path), "").error(),
            "update verification not configured");
  EXPECT_TRUE(copy_folders().empty());
}

// The flag is set by hand, so nothing is really started. From then on begin and chunk must leave
// both the files and the state alone.
TEST_F(UpdateFlow, OnceLaunchedNothingChangesTheUpdate) {
  const auto path = orvik_update_begin(slot_, "a.deb", 3);
  ASSERT_TRUE(chunk("abc"));
  (*slot_.lock())->launched = true;

  // Beginning the same name would empty the file about to run, so it is refused just like a new
  // name; the content check further down confirms it.
  EXPECT_EQ(orvik_update_begin(slot_, "a.deb", 0).error(), "update already launched");
  EXPECT_EQ(orvik_update_begin(slot_, "b.deb", 0).error(), "update already launched");
  EXPECT_EQ(chunk("def").error(), "update already launched");
  // Still decoded first: a malformed chunk is answered as such.
  EXPECT_EQ(orvik_update_chunk(slot_, "aGVsbG8-").error(), "bad base64");
  EXPECT_EQ(read_file(*path), "abc");
  EXPECT_FALSE(std::filesystem::exists(folder() + "/b.deb"));
  const auto state = slot_.lock();
  EXPECT_EQ((*state)->path, *path);
  EXPECT_EQ((*state)->total, 3u);
  EXPECT_EQ((*state)->received, 3u);
}

// The signature passed matches the file on disk once a download exists, so the size checks must be
// what refuses it. A file length that differs from received is "incomplete download"; a received
// count that differs from the announced total is "size mismatch".
TEST_F(UpdateFlow, InstallRefusals) {
  EXPECT_EQ(check(std::nullopt).error(), "no download in progress");

  // An empty file is never complete, even when no chunk was expected.
  const auto path = orvik_update_begin(slot_, "a.deb", 0);
  EXPECT_EQ(check(signature_of(*path)).error(), "incomplete download");

  // Bytes that did not come through the chunks.
  ASSERT_TRUE(chunk("abc"));
  write_file(*path, "abcd");
  // The chunks brought three bytes but the file now has four.
  EXPECT_EQ(check(signature_of(*path)).error(), "incomplete download");

  // Fewer bytes than announced.
  ASSERT_TRUE(orvik_update_begin(slot_, "a.deb", 10));
  ASSERT_TRUE(chunk("abc"));
  // File and count agree on three bytes here, but ten were announced.
  EXPECT_EQ(check(signature_of(*path)).error(), "size mismatch");
}

// The size is right in each of these cases, so the refusals come from the signature or the key.
TEST_F(UpdateFlow, InstallRefusesWhatThePublisherDidNotSign) {
  const auto path = orvik_update_begin(slot_, "a.deb", 3);
  ASSERT_TRUE(chunk("abc"));
  const std::string signature = signature_of(*path);
  EXPECT_EQ(check(std::nullopt).error(), "installer signature invalid");
  EXPECT_EQ(check("garbage").error(), "installer signature invalid");

  // Same size, other bytes.
  write_file(*path, "abd");
  EXPECT_EQ(check(signature).error(), "installer signature invalid");

  write_file(*path, "abc");
  EXPECT_EQ(check_downloaded_installer(**slot_.lock(), signature, "").error(),
            "update verification not configured");
  // The earlier refusals do not spoil the download: with the original bytes back, the first
  // signature is accepted.
  EXPECT_TRUE(check(signature));
}

TEST_F(UpdateFlow, InstallNeverFollowsASymlinkedInstaller) {
  // A symlink in place of the downloaded file, pointing at a signed file of the same size:
  // neither its size, its bytes nor the file itself may be taken from the link's target.
  const auto path = orvik_update_begin(slot_, "a.deb", 3);
  ASSERT_TRUE(chunk("abc"));
  const std::string signature = signature_of(*path);
  const std::string elsewhere = temp_.file("elsewhere.deb");
  // Moves the very file that was signed, so a check that followed the link would find the right
  // size and valid bytes, and accept it.
  std::filesystem::rename(*path, elsewhere);
  std::filesystem::create_symlink(elsewhere, *path);
  EXPECT_EQ(check(signature).error(), "incomplete download");
}

}  // namespace
}  // namespace orvik::shell
