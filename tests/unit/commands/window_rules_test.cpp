/*
 * Checks the rules that turn a page's requested window size, operation name and label into values
 * the window commands accept. They are plain functions of their arguments, so tables of inputs and
 * results cover them without a window.
 */
#include "../../../src/main/commands/window_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace orvik::shell {
namespace {

struct SizeCase {
  std::optional<double> width, height;
  LogicalSize own, secondary;
};

TEST(WindowSizes, DefaultsAndClampsOfBothCommands) {
  // Both commands default to 1280 by 800 and stop at 7680 by 4320, but their minimums differ: 400
  // by 300 passes the first and is raised to 480 by 360 by the second. Each side is clamped alone,
  // and fractions survive.
  const SizeCase cases[] = {
      {std::nullopt, std::nullopt, {1280, 800}, {1280, 800}},
      {100, 100, {320, 240}, {480, 360}},
      {10000, 9000, {7680, 4320}, {7680, 4320}},
      {400, 300, {400, 300}, {480, 360}},
      {-5, 1e300, {320, 4320}, {480, 4320}},
      {1000.5, std::nullopt, {1000.5, 800}, {1000.5, 800}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_ctl_size(c.width, c.height), c.own);
    EXPECT_EQ(secondary_window_size(c.width, c.height), c.secondary);
  }
}

TEST(WindowOps, OnlyExactNamesAreKnown) {
  EXPECT_EQ(window_op_from("size"), WindowOp::size);
  EXPECT_EQ(window_op_from("fullscreen"), WindowOp::fullscreen);
  EXPECT_EQ(window_op_from("frameless"), WindowOp::frameless);
  for (const char* unknown : {"Size", " size", "size ", "", "minimize", "framed\n"}) {
    EXPECT_FALSE(window_op_from(unknown)) << unknown;
  }
}

TEST(SecondaryLabel, KeepsSafeCharactersUpToFortyEight) {
  struct Case {
    std::optional<std::string> label;
    std::string expected;
  };
  // Filtering comes before the cut: after 47 letters the accented one is dropped and b takes place
  // 48. A label left empty by filtering gets the default.
  const Case cases[] = {
      {std::nullopt, "orvik-game"},
      {"", "orvik-game"},
      {"Game 1!", "Game1"},
      {"!?. /", "orvik-game"},
      {"\u0628\u0627\u0632\u06CC", "orvik-game"},
      {std::string(60, 'x'), std::string(48, 'x')},
      {"orvik-battle-7", "orvik-battle-7"},
      {"private_x-1", "private_x-1"},
      {std::string(47, 'a') + "\u00E9" + "bc", std::string(47, 'a') + "b"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string_view> label =
        c.label ? std::optional<std::string_view>(*c.label) : std::nullopt;
    EXPECT_EQ(secondary_window_label(label), c.expected);
  }
}

}  // namespace
}  // namespace orvik::shell
