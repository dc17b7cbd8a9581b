// The device lock: exclusion across processes, stale files, bounded waits, and a directory
// that someone else may have prepared.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "support/case_name.h"
#include "support/file_content.h"
#include "device_lock.h"
#include "support/child_process.h"
#include "support/file_times.h"
#include "support/temp_dir.h"

namespace orvik::signin {
namespace {

using test::PrintTo;
using test::read_file;
using test::mode_of;

using namespace std::chrono_literals;
using test::ChildProcess;
using test::set_age;

class DeviceLockTest : public testing::Test {
 protected:
  test::TempDir temp;
  std::filesystem::path dir = temp / "nested" / "signin";
  std::filesystem::path lock_file = dir / "device.lock";

  // A lock held by a helper process, which keeps it until killed.
  ChildProcess hold_in_other_process() {
    ChildProcess holder({test::lock_helper_path(), "hold", dir.string()});
    EXPECT_EQ(holder.read_line(10s), "held");
    return holder;
  }
};

TEST_F(DeviceLockTest, CreatesAPrivateDirectoryAndAFileWithThePid) {
  auto lock = acquire_device_lock(dir, 3s);
  ASSERT_TRUE(lock) << lock.error().description;
  EXPECT_TRUE(lock->held());
  EXPECT_EQ(lock->path(), lock_file);
  EXPECT_EQ(mode_of(dir), std::filesystem::perms::owner_all);
  EXPECT_EQ(read_file(lock_file), std::to_string(::getpid()) + "\n");
}

TEST_F(DeviceLockTest, ReleaseDeletesTheFileOnce) {
  auto lock = acquire_device_lock(dir, 3s);
  ASSERT_TRUE(lock);
  release_device_lock(*lock);
  EXPECT_FALSE(lock->held());
  EXPECT_FALSE(std::filesystem::exists(lock_file));
  // Someone else's lock taken in between must survive a second release of ours.
  auto next = acquire_device_lock(dir, 0s);
  ASSERT_TRUE(next);
  release_device_lock(*lock);
  EXPECT_TRUE(std::filesystem::exists(lock_file));
}

TEST_F(DeviceLockTest, DroppingAHeldGuardReleasesIt) {
  { auto lock = acquire_device_lock(dir, 3s); ASSERT_TRUE(lock); }
  EXPECT_FALSE(std::filesystem::exists(lock_file));
}

TEST_F(DeviceLockTest, NarrowsAnExistingDirectoryToItsOwner) {
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  auto lock = acquire_device_lock(dir, 3s);
  ASSERT_TRUE(lock);
  EXPECT_EQ(mode_of(dir), std::filesystem::perms::owner_all);
}

TEST_F(DeviceLockTest, AFreshLockOfAnotherProcessEndsInTimeoutAfterTheWait) {
  ChildProcess holder = hold_in_other_process();
  const auto start = std::chrono::steady_clock::now();
  const auto lock = acquire_device_lock(dir, 3s);
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::timeout);
  EXPECT_GE(waited, 3s);
  EXPECT_LT(waited, 15s);
}

TEST_F(DeviceLockTest, TheHolderOfALockShutsOutOtherProcesses) {
  auto lock = acquire_device_lock(dir, 3s);
  ASSERT_TRUE(lock);
  ChildProcess contender({test::lock_helper_path(), "hold", dir.string()});
  EXPECT_EQ(contender.read_line(20s), "busy");
  EXPECT_EQ(contender.wait(), 2);
}

TEST_F(DeviceLockTest, ALockLeftByADeadProcessIsTakenAtOnceWhenStale) {
  hold_in_other_process().kill();
  ASSERT_TRUE(std::filesystem::exists(lock_file));
  set_age(lock_file, 21s);
  // With no wait at all, only removing the stale file at once can succeed.
  auto lock = acquire_device_lock(dir, 0s);
  ASSERT_TRUE(lock);
  EXPECT_EQ(read_file(lock_file), std::to_string(::getpid()) + "\n");
}

TEST_F(DeviceLockTest, ALockTakenOverAsStaleSurvivesTheLateReleaseOfTheOldHolder) {
  auto slow = acquire_device_lock(dir, 3s);
  ASSERT_TRUE(slow);
  set_age(lock_file, 21s);  // held too long: the next comer may take it over
  ChildProcess successor = hold_in_other_process();
  release_device_lock(*slow);
  EXPECT_FALSE(slow->held());
  ASSERT_TRUE(std::filesystem::exists(lock_file)) << "the old holder deleted its successor's lock";
  EXPECT_FALSE(acquire_device_lock(dir, 0s)) << "two holders at once";
}

TEST_F(DeviceLockTest, AProcessStuckInATakeoverHoldsNobodyPastTheWaitAndNothingOnceDead) {
  std::filesystem::create_directories(dir);
  std::ofstream(lock_file) << "1\n";
  set_age(lock_file, 60s);
  ChildProcess stuck({test::lock_helper_path(), "guard", dir.string()});
  ASSERT_EQ(stuck.read_line(10s), "guarded");
  const auto start = std::chrono::steady_clock::now();
  const auto lock = acquire_device_lock(dir, 300ms);
  ASSERT_FALSE(lock) << "a stale lock was taken over while another process was doing so";
  EXPECT_EQ(lock.error().kind, LockError::Kind::timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  stuck.kill();
  // The kernel dropped the guard with its holder: the stale lock is taken over at once.
  EXPECT_TRUE(acquire_device_lock(dir, 0s));
}

TEST_F(DeviceLockTest, AReleaseStillDeletesItsFileWhileAStuckProcessHoldsTheGuard) {
  auto lock = acquire_device_lock(dir, 3s);
  ASSERT_TRUE(lock);
  ChildProcess stuck({test::lock_helper_path(), "guard", dir.string()});
  ASSERT_EQ(stuck.read_line(10s), "guarded");
  const auto start = std::chrono::steady_clock::now();
  release_device_lock(*lock);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  EXPECT_FALSE(std::filesystem::exists(lock_file));
}

struct AgeCase {
  std::string name;
  std::chrono::seconds age;
  bool stale;
};

class LockFileAge : public DeviceLockTest, public testing::WithParamInterface<AgeCase> {};

TEST_P(LockFileAge, DecidesWhetherTheFileIsStale) {
  std::filesystem::create_directories(dir);
  std::ofstream(lock_file) << "1\n";
  set_age(lock_file, GetParam().age);
  const auto lock = acquire_device_lock(dir, 0s);
  EXPECT_EQ(lock.has_value(), GetParam().stale);
}

INSTANTIATE_TEST_SUITE_P(Cases, LockFileAge,
                         testing::Values(AgeCase{"fresh", 0s, false}, AgeCase{"ten_seconds", 10s, false},
                                         AgeCase{"nineteen_seconds", 19s, false},
                                         AgeCase{"twenty_one_seconds", 21s, true},
                                         AgeCase{"a_day", 86400s, true},
                                         AgeCase{"an_hour_ahead", -3600s, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DeviceLockTest, AStaleFileThatCannotBeDeletedCountsAgainstTheWait) {
  // A non-empty directory under the lock's name: it exists, it is old, unlinking it fails.
  std::filesystem::create_directories(lock_file / "inside");
  set_age(lock_file, 60s);
  const auto start = std::chrono::steady_clock::now();
  const auto lock = acquire_device_lock(dir, 300ms);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST_F(DeviceLockTest, RefusesADirectoryThatIsASymlink) {
  const auto elsewhere = temp / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directories(dir.parent_path());
  std::filesystem::create_directory_symlink(elsewhere, dir);
  const auto lock = acquire_device_lock(dir, 0s);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::file_system);
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "device.lock"));
}

TEST_F(DeviceLockTest, RefusesADirectoryOfAnotherUser) {
  std::filesystem::create_directories(dir);
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
  if (::geteuid() == 65534) GTEST_SKIP() << "runs as the user the directory is given to";
  const auto lock = acquire_device_lock(dir, 0s);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::file_system);
  EXPECT_FALSE(std::filesystem::exists(lock_file));
  EXPECT_EQ(mode_of(dir), std::filesystem::perms::all);
}

TEST_F(DeviceLockTest, NeverFollowsASymlinkInPlaceOfTheLockFile) {
  const auto target = temp / "target";
  std::filesystem::create_directories(dir);
  std::filesystem::create_symlink(target, lock_file);
  EXPECT_FALSE(acquire_device_lock(dir, 0s));  // a fresh link is a held lock
  set_age(lock_file, 30s);
  auto lock = acquire_device_lock(dir, 0s);
  ASSERT_TRUE(lock);
  EXPECT_FALSE(std::filesystem::is_symlink(lock_file));
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DeviceLockTest, ADirectoryThatCannotBeMadeIsAFileSystemError) {
  std::filesystem::create_directories(dir.parent_path());
  std::ofstream(dir) << "a file";
  const auto lock = acquire_device_lock(dir, 3s);
  ASSERT_FALSE(lock);
  EXPECT_EQ(lock.error().kind, LockError::Kind::file_system);
  EXPECT_FALSE(lock.error().description.empty());
}

}  // namespace
}  // namespace orvik::signin
