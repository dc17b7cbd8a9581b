// The signed-out-at marker: what counts as a stamp, and a marker or directory that someone
// else may have planted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <thread>
#include <vector>

#include "support/case_name.h"
#include "support/file_content.h"
#include "signed_out_marker.h"
#include "framework/glib/unique_fd.h"
#include "support/temp_dir.h"

namespace orvik::signin {
namespace {

using test::PrintTo;
using test::read_file;

// Writes the signed-out-at marker by hand or through write_signed_out_at and checks what
// read_signed_out_at makes of it. Reading has no error result: whatever is missing, malformed or
// not to be relied on comes back as 0, whereas writing reports whether it worked. MarkerTest
// covers content, links, pipes and ownership in a temporary directory. MarkerOnTmpfsTest uses a
// tiny file system that can be filled up, to show that a reader meets the old value or the new one
// and nothing in between.
class MarkerTest : public testing::Test {
 protected:
  // Declared first, because the two paths below are built from it and members are initialized in
  // this order.
  test::TempDir temp;
  std::filesystem::path dir = temp / "signin";
  std::filesystem::path marker = dir / "signed-out-at";
  void SetUp() override { std::filesystem::create_directories(dir); }
  // The stream is a temporary, so the file is written out and closed before the function returns.
  void write_marker(const std::string& content) { std::ofstream(marker) << content; }
};

struct MarkerCase {
  std::string name;
  std::string content;
  std::int64_t value;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in testing::Test a second
// time beside the one from MarkerTest.
class MarkerContent : public MarkerTest, public testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerContent, ReadsAsItsNumberOrZero) {
  write_marker(GetParam().content);
  EXPECT_EQ(read_signed_out_at(dir), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerContent,
    testing::Values(MarkerCase{"thirteen_digits", "  1712345678901\n", 1712345678901},
                    MarkerCase{"plus", "+5", 5}, MarkerCase{"minus", "-3", -3},
                    MarkerCase{"unicode_space", "\u00A042\u3000", 42},
                    MarkerCase{"largest", "9223372036854775807", INT64_MAX},
                    MarkerCase{"smallest", "-9223372036854775808", INT64_MIN},
                    MarkerCase{"empty", "", 0}, MarkerCase{"blank", " \n", 0},
                    MarkerCase{"lone_plus", "+", 0}, MarkerCase{"lone_minus", "-", 0},
                    MarkerCase{"two_signs", "+-5", 0}, MarkerCase{"trailing_letter", "12a", 0},
                    MarkerCase{"inner_space", "4 2", 0},
                    MarkerCase{"beyond_range", "9223372036854775808", 0},
                    MarkerCase{"not_utf8", "\xFF" "42", 0},
                    // A marker is a number: a file past 4 KiB is something else, whatever it
                    // holds, and is not read whole.
                    MarkerCase{"four_kib", std::string(4094, ' ') + "42", 42},
                    MarkerCase{"past_four_kib", std::string(4095, ' ') + "42", 0},
                    MarkerCase{"number_then_four_kib_of_space", "42" + std::string(4095, ' '), 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(MarkerTest, AMissingMarkerOrDirectoryReadsZero) {
  EXPECT_EQ(read_signed_out_at(dir), 0);
  EXPECT_EQ(read_signed_out_at(temp / "absent"), 0);
}

TEST_F(MarkerTest, WritingReplacesTheWholeFile) {
  // Longer than the new content, so an overwrite that did not cut the file would leave a tail
  // behind.
  write_marker("123456789012345678 and more\n");
  ASSERT_TRUE(write_signed_out_at(dir, 42));
  EXPECT_EQ(read_file(marker), "42\n");
  ASSERT_TRUE(write_signed_out_at(dir, -7));
  EXPECT_EQ(read_signed_out_at(dir), -7);
}

TEST_F(MarkerTest, ANewMarkerGetsTheUsualModeLessTheUmask) {
  const mode_t previous = ::umask(027);
  const bool written = write_signed_out_at(dir, 1).has_value();
  ::umask(previous);
  // Checked only after the old umask is back: the mask belongs to the whole process, and a failed
  // ASSERT returns at once. 0666 less 027 is 0640, which is the mode expected below.
  ASSERT_TRUE(written);
  EXPECT_EQ(std::filesystem::status(marker).permissions() & std::filesystem::perms::mask,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
}

TEST_F(MarkerTest, ASymlinkInPlaceOfTheMarkerIsNotFollowedButReplaced) {
  const auto target = temp / "target";
  std::ofstream(target) << "77\n";
  std::filesystem::create_symlink(target, marker);
  // The target holds 77, so reading 0 shows that the link was not followed.
  EXPECT_EQ(read_signed_out_at(dir), 0);
  ASSERT_TRUE(write_signed_out_at(dir, 99));
  EXPECT_EQ(read_file(target), "77\n");
  EXPECT_FALSE(std::filesystem::is_symlink(marker));
  EXPECT_EQ(read_signed_out_at(dir), 99);
}

TEST_F(MarkerTest, AFifoInPlaceOfTheMarkerDoesNotStallTheReaderOrTheWriter) {
  // Opening a pipe normally blocks until the other end is opened too, and here nobody ever does
  // that.
  ASSERT_EQ(::mkfifo(marker.c_str(), 0600), 0);
  EXPECT_EQ(read_signed_out_at(dir), 0);
  ASSERT_TRUE(write_signed_out_at(dir, 5));  // no reader on the other end: must not block
  EXPECT_EQ(read_signed_out_at(dir), 5);
}

TEST_F(MarkerTest, AMarkerInADirectoryOfAnotherUserReadsZero) {
  write_marker("1234\n");
  // Giving a directory to another user takes root. A process that already runs as 65534 is still
  // its owner afterwards, so the next line skips the test.
  ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
  if (::geteuid() == 65534) GTEST_SKIP() << "runs as the user the directory is given to";
  EXPECT_EQ(read_signed_out_at(dir), 0);
  // Root could write here regardless of the mode bits, so the refusal comes from looking at the
  // owner.
  EXPECT_FALSE(write_signed_out_at(dir, 99));
  EXPECT_EQ(read_file(marker), "1234\n");
}

TEST_F(MarkerTest, AMarkerBehindASymlinkedDirectoryReadsZero) {
  write_marker("1234\n");
  const auto link = temp / "link";
  std::filesystem::create_directory_symlink(dir, link);
  EXPECT_EQ(read_signed_out_at(link), 0);
}

// The order of a directory listing is unspecified, which does not matter to callers that expect
// one name at most.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// The sign-in directory on a small tmpfs of its own, mounted in a mount namespace of this test
// process alone (each test runs in a process of its own), so that nothing outside sees it.
class MarkerOnTmpfsTest : public testing::Test {
 protected:
  test::TempDir temp;
  std::filesystem::path mount_point = temp / "tmpfs";
  std::filesystem::path dir = mount_point / "signin";
  std::filesystem::path marker = dir / "signed-out-at";

  void SetUp() override {
    if (::unshare(CLONE_NEWNS) != 0) GTEST_SKIP() << "a mount namespace needs root here";
    // A new mount namespace may still share mount events with the one it was copied from; making
    // the whole tree private keeps the tmpfs from showing up outside.
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    std::filesystem::create_directories(mount_point);
    ASSERT_EQ(::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k,mode=0700"), 0);
    // Set only once the mount exists, since GoogleTest calls TearDown even after SetUp was skipped
    // or failed.
    mounted_ = true;
    // Created after the mount, or it would lie hidden beneath it.
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // Runs before temp is destroyed, so the mount is out of the way when that directory is cleaned
    // up; MNT_DETACH works even while something in it is still open.
    if (mounted_) ::umount2(mount_point.c_str(), MNT_DETACH);
  }

  // Takes every free block of the file system.
  void fill_up() {
    const fw::glib::UniqueFd filler(
        ::open((mount_point / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ASSERT_TRUE(filler);
    const std::string block(4096, 'x');
    // A short write still counts as progress, so the loop goes on until not a single byte fits.
    // The filler file stays after its descriptor closes and keeps the space taken.
    while (::write(filler.get(), block.data(), block.size()) > 0) {
    }
    ASSERT_EQ(errno, ENOSPC);
  }

 private:
  bool mounted_ = false;
};

TEST_F(MarkerOnTmpfsTest, OnAFullDiskNoEmptyMarkerIsLeft) {
  fill_up();
  EXPECT_FALSE(write_signed_out_at(dir, 99)) << "a marker that was not written counts as written";
  ASSERT_FALSE(std::filesystem::exists(marker) && read_file(marker).empty())
      << "an empty marker reads 0: no shell would see the sign-out";
  EXPECT_EQ(names_in(dir), std::vector<std::string>{}) << "a half-made marker was left behind";
}

TEST_F(MarkerOnTmpfsTest, OnAFullDiskTheMarkerIsTheOldValueOrTheNew) {
  std::ofstream(marker) << "1234\n";
  fill_up();
  const bool written = write_signed_out_at(dir, 99).has_value();
  // Either outcome is allowed on a full disk, but the returned result has to agree with what the
  // file holds.
  EXPECT_EQ(read_file(marker), written ? "99\n" : "1234\n");
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"signed-out-at"});
}

TEST_F(MarkerOnTmpfsTest, AReaderNeverSeesAMarkerHalfWritten) {
  ASSERT_TRUE(write_signed_out_at(dir, 1));
  constexpr std::int64_t last = 3000;
  std::atomic<bool> done = false;
  int failed = 0;  // the writer's alone until it is joined
  std::thread writer([&] {
    // The values only ever rise, which lets the reader recognize a bad read without knowing which
    // write is under way.
    for (std::int64_t value = 2; value <= last; ++value) failed += !write_signed_out_at(dir, value);
    done = true;
  });
  std::int64_t seen = 1;
  std::int64_t torn = 0;
  while (!done) {
    const std::int64_t value = read_signed_out_at(dir);
    // An empty or missing marker would read 0 and so fall below the highest value seen so far.
    if (value < seen) ++torn;
    seen = std::max(seen, value);
  }
  // Joining also makes the writer's last change to failed visible here, so the counter needs no
  // atomic.
  writer.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(torn, 0) << "the watch read an older or empty marker in the middle of a write";
  EXPECT_EQ(read_signed_out_at(dir), last);
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"signed-out-at"});
}

}  // namespace
}  // namespace orvik::signin
