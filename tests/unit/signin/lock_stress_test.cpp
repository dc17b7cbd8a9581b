// Eight processes hammer one device lock: no two may ever be inside at once, and no update of
// the shared counter may be lost.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace orvik::signin {
namespace {

using namespace std::chrono_literals;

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

}  // namespace
}  // namespace orvik::signin
