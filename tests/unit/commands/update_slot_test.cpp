/*
 * Checks the update state that threads share through a slot: lock and lock_unlaunched return
 * either access to the state, held until the result is destroyed, or an error text.
 */
#include "../../../src/main/commands/update_slot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace orvik::shell {
namespace {

TEST(UpdateSlot, StartsEmpty) {
  UpdateSlot slot;
  const auto state = slot.lock();
  ASSERT_TRUE(state);
  EXPECT_FALSE((*state)->path);
  EXPECT_EQ((*state)->total, 0u);
  EXPECT_EQ((*state)->received, 0u);
}

TEST(UpdateSlot, ALaunchedUpdateRefusesEveryChange) {
  UpdateSlot slot;
  // The temporary result dies with this statement, so the next lock does not wait for it.
  ASSERT_TRUE(slot.lock_unlaunched());
  (*slot.lock())->launched = true;
  const auto refused = slot.lock_unlaunched();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "update already launched");
  EXPECT_TRUE(slot.lock());
}

TEST(UpdateSlot, AHolderThatFailsPoisonsEveryLaterLock) {
  UpdateSlot slot;
  try {
    auto state = slot.lock();
    (*state)->received = 10;
    // Thrown while state is still alive, so the lock is released by unwinding, which is what marks
    // the slot as poisoned.
    throw std::runtime_error("write failed half-way");
  } catch (const std::runtime_error&) {
  }
  const auto again = slot.lock();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error(), "state poisoned");
}

TEST(UpdateSlot, SerializesConcurrentHolders) {
  UpdateSlot slot;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&slot] {
      for (int i = 0; i < 10000; ++i) {
        // Taken anew in each round, so the four threads interleave; a lost increment would leave
        // less than 4 * 10000.
        auto state = slot.lock();
        ++(*state)->received;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ((*slot.lock())->received, 40000u);
}

}  // namespace
}  // namespace orvik::shell
