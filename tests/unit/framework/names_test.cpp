/*
 * Holds labels and event names to the same rule by running both checks over one list of good and
 * one list of bad texts, among them the empty, dotted and non-ASCII ones.
 */
#include <gtest/gtest.h>

#include "events.h"
#include "window_builder.h"

namespace fw::detail {
namespace {

TEST(Names, LabelsAndEventNamesUseASmallAlphabet) {
  for (const char* good : {"main", "orvik-battle-1", "private-x", "a/b:c_d", "fw://drag-drop"}) {
    EXPECT_TRUE(is_valid_event_name(good)) << good;
    EXPECT_TRUE(is_valid_label(good)) << good;
  }
  for (const char* bad : {"", "has space", "quote\"", "semi;colon", "dot.ted", "ünï"}) {
    EXPECT_FALSE(is_valid_event_name(bad)) << bad;
    EXPECT_FALSE(is_valid_label(bad)) << bad;
  }
}

}  // namespace
}  // namespace fw::detail
