#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrival_order.h"

namespace fw::detail {
namespace {

using Order = ArrivalOrder<std::string>;

std::vector<std::string> take_all(Order& order) {
  std::vector<std::string> taken;
  order.take_ready([&](std::string&& item) { taken.push_back(std::move(item)); });
  return taken;
}

TEST(ArrivalOrder, HandsOnInTheOrderOfArrivalWhateverTheOrderOfFilling) {
  Order order;
  const auto first = order.reserve();
  const auto second = order.reserve();
  const auto third = order.reserve();
  order.fill(third, "third");
  order.fill(second, "second");
  EXPECT_TRUE(take_all(order).empty());  // the first is still being read
  EXPECT_FALSE(order.empty());
  order.fill(first, "first");
  EXPECT_EQ(take_all(order), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_TRUE(order.empty());
}

TEST(ArrivalOrder, UnknownAndRepeatedTicketsChangeNothing) {
  Order order;
  const auto ticket = order.reserve();
  order.fill(ticket + 7, "stray");
  EXPECT_TRUE(take_all(order).empty());
  order.fill(ticket, "once");
  order.fill(ticket, "twice");
  EXPECT_EQ(take_all(order), (std::vector<std::string>{"once"}));
  order.fill(ticket, "after");  // already taken
  EXPECT_TRUE(order.empty());
}

// Routing one item can make a new request arrive (and be filled at once) before the next item
// is taken: it goes behind those already waiting.
TEST(ArrivalOrder, WhatArrivesWhileTakingGoesToTheBack) {
  Order order;
  const auto first = order.reserve();
  const auto second = order.reserve();
  order.fill(second, "second");
  std::vector<std::string> taken;
  bool arrived = false;
  order.fill(first, "first");
  order.take_ready([&](std::string&& item) {
    taken.push_back(item);
    if (!arrived) {
      arrived = true;
      order.fill(order.reserve(), "during");
    }
  });
  EXPECT_EQ(taken, (std::vector<std::string>{"first", "second", "during"}));
  EXPECT_TRUE(order.empty());
}

// Many items ready at once are taken a share at a time; the places are still found by their
// tickets once those in front have gone.
TEST(ArrivalOrder, TakesAtMostTheLimitAndSaysWhenMoreAreReady) {
  Order order;
  const auto first = order.reserve();
  const auto second = order.reserve();
  const auto third = order.reserve();
  order.fill(second, "second");
  order.fill(first, "first");
  std::vector<std::string> taken;
  const auto keep = [&](std::string&& item) { taken.push_back(std::move(item)); };
  EXPECT_TRUE(order.take_ready(keep, 1));
  EXPECT_EQ(taken, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(order.take_ready(keep, 5));  // the third is not filled yet
  EXPECT_EQ(taken, (std::vector<std::string>{"first", "second"}));
  const auto fourth = order.reserve();
  order.fill(fourth, "fourth");
  order.fill(first, "stray");  // taken long ago
  order.fill(third, "third");
  EXPECT_TRUE(order.take_ready(keep, 1));
  EXPECT_FALSE(order.take_ready(keep, 1));
  EXPECT_EQ(taken, (std::vector<std::string>{"first", "second", "third", "fourth"}));
  EXPECT_TRUE(order.empty());
}

}  // namespace
}  // namespace fw::detail
