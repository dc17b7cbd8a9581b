// The sign-in switch and the millisecond clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/case_name.h"
#include "now_ms.h"
#include "shared_signin_enabled.h"

namespace orvik::signin {
namespace {

using test::PrintTo;

struct SwitchCase {
  std::string name;
  std::optional<std::string> value;
  bool enabled;
};

class SharedSigninSwitch : public testing::TestWithParam<SwitchCase> {
 protected:
  void TearDown() override { ::unsetenv("ORVIK_SHARED_SIGNIN"); }
};

TEST_P(SharedSigninSwitch, IsOffOnlyForZero) {
  if (GetParam().value) {
    ::setenv("ORVIK_SHARED_SIGNIN", GetParam().value->c_str(), 1);
  } else {
    ::unsetenv("ORVIK_SHARED_SIGNIN");
  }
  EXPECT_EQ(shared_signin_enabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedSigninSwitch,
    testing::Values(SwitchCase{"unset", std::nullopt, true}, SwitchCase{"empty", "", true},
                    SwitchCase{"one", "1", true}, SwitchCase{"double_zero", "00", true},
                    SwitchCase{"false", "false", true}, SwitchCase{"off", "off", true},
                    SwitchCase{"not_utf8", "0\xFF", true}, SwitchCase{"zero", "0", false},
                    SwitchCase{"zero_in_blanks", "  0 ", false},
                    SwitchCase{"zero_tab_newline", "\t0\n", false},
                    SwitchCase{"zero_in_unicode_space", "\u00A00\u3000", false}),
    [](const auto& info) { return info.param.name; });

TEST(SharedSigninSwitch, IsReadAfreshAtEachCall) {
  ::setenv("ORVIK_SHARED_SIGNIN", "0", 1);
  EXPECT_FALSE(shared_signin_enabled());
  ::setenv("ORVIK_SHARED_SIGNIN", "1", 1);
  EXPECT_TRUE(shared_signin_enabled());
  ::unsetenv("ORVIK_SHARED_SIGNIN");
}

TEST(EpochMs, CountsWholeMillisecondsAndNothingBeforeTheEpoch) {
  using namespace std::chrono;
  const system_clock::time_point epoch{};
  EXPECT_EQ(epoch_ms(epoch), 0);
  EXPECT_EQ(epoch_ms(epoch - nanoseconds(1)), 0);
  EXPECT_EQ(epoch_ms(epoch - hours(24 * 365)), 0);
  EXPECT_EQ(epoch_ms(epoch + seconds(1) + nanoseconds(999'999)), 1000);
  EXPECT_EQ(epoch_ms(epoch + milliseconds(1'712'345'678'901) + microseconds(999)),
            1'712'345'678'901);
}

TEST(EpochMs, NowIsTheWallClockInMilliseconds) {
  const auto seconds_now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  EXPECT_NEAR(static_cast<double>(now_ms()) / 1000.0, static_cast<double>(seconds_now), 5.0);
}

}  // namespace
}  // namespace orvik::signin
