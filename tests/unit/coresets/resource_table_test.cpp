#include "resource_table.h"

#include <gtest/gtest.h>

#include <string>

namespace fc = fw::commands;

namespace {

TEST(ResourceTable, HandsBackWhatWasAddedUnderItsOwnTypeOnly) {
  fc::ResourceTable table;
  const auto text_id = table.add(std::make_shared<std::string>("held"));
  const auto number_id = table.add(std::make_shared<int>(42));
  EXPECT_NE(text_id, number_id);
  ASSERT_NE(table.get<std::string>(text_id), nullptr);
  EXPECT_EQ(*table.get<std::string>(text_id), "held");
  EXPECT_EQ(table.get<int>(text_id), nullptr);
  EXPECT_EQ(table.get<std::string>(number_id), nullptr);
  EXPECT_EQ(table.get<std::string>(999), nullptr);
}

TEST(ResourceTable, CloseReleasesOnceAndIdsAreNotReused) {
  fc::ResourceTable table;
  auto value = std::make_shared<std::string>("x");
  std::weak_ptr<std::string> watch = value;
  const auto rid = table.add(std::move(value));
  EXPECT_TRUE(table.close(rid));
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(table.close(rid));
  EXPECT_EQ(table.get<std::string>(rid), nullptr);
  EXPECT_NE(table.add(std::make_shared<std::string>("y")), rid);
}

}  // namespace
