/*
 * Pins the percentage computed for a download and the exact JSON text of a progress report,
 * including a total of 0.
 */
#include "../../../src/main/commands/update_progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace orvik::shell {
namespace {

TEST(UpdateProgress, PercentRoundsHalfAwayAndNeverPassesOneHundred) {
  struct Case {
    std::uint64_t received, total;
    std::int32_t percent;
  };
  // 1 of 8 is 12.5 and rounds to 13, while 5 of 4 would be 125 and is held at 100. A total of 0
  // gives -1 whatever was received. The largest received value would overflow 64 bits if
  // multiplied by 100.
  const Case cases[] = {
      {1, 3, 33},      {2, 3, 67},   {5, 4, 100},
      {0, 0, -1},      {123, 0, -1}, {1, 8, 13},
      {512, 2048, 25}, {0, 10, 0},   {std::numeric_limits<std::uint64_t>::max(), 1, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(progress_percent(c.received, c.total), c.percent) << c.received << "/" << c.total;
  }
}

TEST(UpdateProgress, SerializesWithTheKeysInOrder) {
  EXPECT_EQ(to_json(make_update_progress(512, 2048)).dump(),
            R"({"received":512,"total":2048,"percent":25})");
  EXPECT_EQ(to_json(make_update_progress(7, 0)).dump(), R"({"received":7,"total":0,"percent":-1})");
}

}  // namespace
}  // namespace orvik::shell
