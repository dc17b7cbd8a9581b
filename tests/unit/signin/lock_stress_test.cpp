// Processes hammer one device lock: no two may ever be inside at once, whether they queue for
// a fresh lock or race to take over a stale one, and no update of the shared counter may be
// lost.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/child_process.h"
#include "support/file_times.h"
#include "support/temp_dir.h"

namespace orvik::signin {
namespace {

using namespace std::chrono_literals;
using test::PrintTo;

TEST(DeviceLockStress, EightProcessesNeverOverlapAndLoseNoUpdate) {
  test::TempDir temp;
  const auto dir = temp / "signin";
  constexpr int processes = 8;
  std::vector<test::ChildProcess> workers;
  for (int i = 0; i < processes; ++i) {
    workers.emplace_back(std::vector<std::string>{test::lock_helper_path(), "stress", dir.string(), "20"});
  }
  long long total = 0;
  for (auto& worker : workers) {
    const auto line = worker.read_line(120s);
    ASSERT_TRUE(line) << "a worker printed nothing";
    ASSERT_NE(*line, "overlap") << "two processes held the lock at once";
    EXPECT_EQ(worker.wait(), 0);
    total += std::stoll(*line);
  }
  long long counter = 0;
  std::ifstream(dir / "counter") >> counter;
  EXPECT_EQ(counter, total);
  EXPECT_GT(total, processes);  // each one got in more than once
  EXPECT_FALSE(std::filesystem::exists(dir / "device.lock"));
}

long long wall_clock_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Processes that all find the same stale lock at the same instant.
struct RaceCase {
  std::string name;
  int processes;
  int trials;  // enough that the unguarded takeover overlapped in nearly every run
};

class StaleLockRace : public testing::TestWithParam<RaceCase> {
 protected:
  // One trial: a lock left 60 s ago, then every racer at once; each one's last line.
  std::vector<std::string> race_once(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "device.lock") << "1\n";
    test::set_age(dir / "device.lock", std::chrono::seconds(60));
    const std::string start = std::to_string(wall_clock_ns() + 150'000'000);
    std::vector<test::ChildProcess> racers;
    for (int i = 0; i < GetParam().processes; ++i) {
      racers.emplace_back(std::vector<std::string>{test::lock_helper_path(), "race", dir.string(), start});
    }
    std::vector<std::string> lines;
    for (auto& racer : racers) lines.push_back(racer.read_line(30s).value_or("silent"));
    return lines;
  }
};

TEST_P(StaleLockRace, OnlyOneTakesItOverAndTheOthersQueue) {
  test::TempDir temp;
  for (int trial = 0; trial < GetParam().trials; ++trial) {
    const auto dir = temp / ("trial-" + std::to_string(trial));
    const auto lines = race_once(dir);
    for (const auto& line : lines) {
      ASSERT_EQ(line, "ok") << "trial " << trial << ": two processes held the lock at once";
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "device.lock")) << "trial " << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(Racers, StaleLockRace,
                         testing::Values(RaceCase{"three", 3, 100}, RaceCase{"eight", 8, 50},
                                         RaceCase{"sixteen", 16, 50}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orvik::signin
