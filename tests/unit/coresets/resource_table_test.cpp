/*
 * Checks a table that holds shared objects of different types under ids, each filed for one owner.
 * Ids come from add, and get and close must be given the same owner again, get also the type that
 * was stored. A resource leaves through close, release or forget, and a closing step given to add
 * runs once on the way out. Every test builds its own table, so ids and counts don't carry over
 * between tests.
 */
#include "resource_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fc = fw::commands;

namespace {

// Two web views, told apart by any distinct addresses.
int first_view = 0;
int second_view = 0;
const fc::ResourceTable::Owner kFirst = &first_view;
const fc::ResourceTable::Owner kSecond = &second_view;

TEST(ResourceTable, HandsBackWhatWasAddedUnderItsOwnTypeOnly) {
  fc::ResourceTable table;
  const auto text_id = table.add(kFirst, std::make_shared<std::string>("held"));
  const auto number_id = table.add(kFirst, std::make_shared<int>(42));
  EXPECT_NE(text_id, number_id);
  ASSERT_NE(table.get<std::string>(kFirst, text_id), nullptr);
  EXPECT_EQ(*table.get<std::string>(kFirst, text_id), "held");
  // Asking for the wrong type gives null, so a caller can't read the string as an int.
  EXPECT_EQ(table.get<int>(kFirst, text_id), nullptr);
  EXPECT_EQ(table.get<std::string>(kFirst, number_id), nullptr);
  EXPECT_EQ(table.get<std::string>(kFirst, 999), nullptr);
}

TEST(ResourceTable, CloseReleasesOnceAndIdsAreNotReused) {
  fc::ResourceTable table;
  auto value = std::make_shared<std::string>("x");
  std::weak_ptr<std::string> watch = value;
  // The move leaves the table holding the last strong reference, so the weak pointer expires as
  // soon as close drops it.
  const auto rid = table.add(kFirst, std::move(value));
  EXPECT_TRUE(table.close(kFirst, rid));
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(table.close(kFirst, rid));
  EXPECT_EQ(table.get<std::string>(kFirst, rid), nullptr);
  // A fresh id after a close means that a stale id can't reach a later resource.
  EXPECT_NE(table.add(kFirst, std::make_shared<std::string>("y")), rid);
}

TEST(ResourceTable, AnotherOwnersIdIsUnknown) {
  fc::ResourceTable table;
  const auto rid = table.add(kFirst, std::make_shared<std::string>("mine"));
  EXPECT_EQ(table.get<std::string>(kSecond, rid), nullptr);
  EXPECT_FALSE(table.close(kSecond, rid));
  // The refused close must also leave the resource in place for its real owner.
  EXPECT_NE(table.get<std::string>(kFirst, rid), nullptr);
}

TEST(ResourceTable, ReleasingAnOwnerClosesAllItsResourcesAndNoOthers) {
  fc::ResourceTable table;
  std::vector<std::string> closed;
  auto a = std::make_shared<std::string>("a");
  std::weak_ptr<std::string> watch_a = a;
  const auto rid_a = table.add(kFirst, std::move(a), [&] { closed.push_back("a"); });
  const auto rid_b =
      table.add(kFirst, std::make_shared<std::string>("b"), [&] { closed.push_back("b"); });
  const auto rid_c =
      table.add(kSecond, std::make_shared<std::string>("c"), [&] { closed.push_back("c"); });
  table.release(kFirst);
  EXPECT_TRUE(watch_a.expired());
  // The steps run in the order of adding, a before b, and the other owner's c is absent.
  EXPECT_EQ(closed, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(table.get<std::string>(kFirst, rid_a), nullptr);
  EXPECT_EQ(table.get<std::string>(kFirst, rid_b), nullptr);
  EXPECT_NE(table.get<std::string>(kSecond, rid_c), nullptr);
  table.release(kFirst);  // nothing left: nothing runs twice
  EXPECT_EQ(closed.size(), 2u);
}

TEST(ResourceTable, CloseRunsTheClosingStepOnce) {
  fc::ResourceTable table;
  int runs = 0;
  const auto rid = table.add(kFirst, std::make_shared<int>(1), [&] { ++runs; });
  EXPECT_TRUE(table.close(kFirst, rid));
  EXPECT_FALSE(table.close(kFirst, rid));
  table.release(kFirst);
  EXPECT_EQ(runs, 1);
}

TEST(ResourceTable, AClosingStepMayUseTheTable) {
  // A menu closing its items: the step runs outside the table's lock.
  fc::ResourceTable table;
  // The child is added first because the parent's step needs its id.
  const auto child = table.add(kFirst, std::make_shared<int>(2));
  const auto parent =
      table.add(kFirst, std::make_shared<int>(1), [&] { table.close(kFirst, child); });
  EXPECT_TRUE(table.close(kFirst, parent));
  EXPECT_EQ(table.get<int>(kFirst, child), nullptr);
}

TEST(ResourceTable, WatchesEachOwnerOnceUntilItIsForgotten) {
  fc::ResourceTable table;
  EXPECT_TRUE(table.watch(kFirst));
  EXPECT_FALSE(table.watch(kFirst));
  EXPECT_TRUE(table.watch(kSecond));
  const auto rid = table.add(kFirst, std::make_shared<int>(1));
  // Forgetting drops both the owner's resources and its watched mark, so the next watch counts as
  // the first again.
  table.forget(kFirst);
  EXPECT_EQ(table.get<int>(kFirst, rid), nullptr);
  EXPECT_TRUE(table.watch(kFirst));
}

}  // namespace
