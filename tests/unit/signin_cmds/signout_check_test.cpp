// The signed-out-elsewhere check: which markers it answers, what it does to the window, and
// when it tells the watch to stop.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "last_seen_signed_out_at.h"
#include "signin/signout_check.h"

namespace orvik::shell {
namespace {

constexpr std::string_view kLogLine =
    "[orvik-signin] signed out elsewhere: clearing this app's cookies and showing the sign-in wall\n";
constexpr std::string_view kStart = "https://127.0.0.1/app/lumeno?standalone=1&sv=1.0.0.3";

class FakeWindow final : public SignoutWindow {
 public:
  bool accepts_navigation = true;
  bool answers = true;
  int clears = 0;
  int address_questions = 0;
  std::vector<std::string> navigations;

  void clear_browsing_data() override { ++clears; }
  bool navigate(const fw::url::Url& address) override {
    navigations.push_back(address.href());
    return accepts_navigation;
  }
  bool answers_address() override {
    ++address_questions;
    return answers;
  }
};

// A sign-in directory of its own, named by ORVIK_SIGNIN_DIR as the check reads it.
class SignoutCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "signin-check-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ::setenv("ORVIK_SIGNIN_DIR", dir_.c_str(), 1);
    signin::LAST_SEEN_SIGNED_OUT_AT = 1000;
  }
  void TearDown() override {
    ::unsetenv("ORVIK_SIGNIN_DIR");
    std::filesystem::remove_all(dir_);
  }

  void write_marker(std::string_view text) {
    std::ofstream(dir_ / "signed-out-at", std::ios::trunc) << text;
  }

  // Runs the check, returning its answer and what it wrote on standard error.
  std::pair<bool, std::string> check(FakeWindow& window, std::string_view start = kStart) {
    ::testing::internal::CaptureStderr();
    const bool keep = check_signed_out_elsewhere(window, start);
    return {keep, ::testing::internal::GetCapturedStderr()};
  }

  std::filesystem::path dir_;
};

struct MarkerCase {
  const char* name;
  std::optional<std::string> file;  // none: no marker file
  bool answered;
};

TEST_F(SignoutCheck, AnswersOnlyAMarkerNewerThanTheLastSeen) {
  const MarkerCase cases[] = {
      {"missing", std::nullopt, false},
      {"empty", "", false},
      {"not-a-number", "soon\n", false},
      {"equal", "1000\n", false},
      {"older", "999\n", false},
      {"negative", "-5000\n", false},
      {"newer-by-one", "1001\n", true},
      {"newer-with-blanks", " 250000 \n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signin::LAST_SEEN_SIGNED_OUT_AT = 1000;
    std::filesystem::remove(dir_ / "signed-out-at");
    if (c.file) write_marker(*c.file);
    FakeWindow window;
    const auto [keep, log] = check(window);
    EXPECT_TRUE(keep);
    if (c.answered) {
      EXPECT_EQ(log, kLogLine);
      EXPECT_EQ(window.clears, 1);
      EXPECT_EQ(window.navigations, std::vector<std::string>{std::string(kStart)});
      EXPECT_GT(signin::LAST_SEEN_SIGNED_OUT_AT.load(), 1000);
    } else {
      EXPECT_EQ(log, "");
      EXPECT_EQ(window.clears, 0);
      EXPECT_TRUE(window.navigations.empty());
      EXPECT_EQ(window.address_questions, 1) << "a quiet check still asks whether the window is there";
      EXPECT_EQ(signin::LAST_SEEN_SIGNED_OUT_AT.load(), 1000);
    }
  }
}

TEST_F(SignoutCheck, AnswersEachMarkerOnceAndLaterMarkersAgain) {
  write_marker("5000\n");
  FakeWindow window;
  EXPECT_EQ(check(window).second, kLogLine);
  EXPECT_EQ(signin::LAST_SEEN_SIGNED_OUT_AT.load(), 5000);
  EXPECT_EQ(check(window).second, "");
  write_marker("5001\n");
  EXPECT_EQ(check(window).second, kLogLine);
  EXPECT_EQ(window.clears, 2);
  EXPECT_EQ(window.navigations.size(), 2u);
}

TEST_F(SignoutCheck, StopsWatchingWhenTheWayBackIsRefused) {
  write_marker("2000\n");
  FakeWindow window;
  window.accepts_navigation = false;
  EXPECT_FALSE(check(window).first);
  EXPECT_EQ(window.clears, 1);
  // The marker counts as answered: the focus hook, which outlives the watcher, stays quiet.
  EXPECT_EQ(signin::LAST_SEEN_SIGNED_OUT_AT.load(), 2000);
}

TEST_F(SignoutCheck, StopsWatchingOnceTheWindowNoLongerAnswers) {
  FakeWindow window;
  window.answers = false;
  EXPECT_FALSE(check(window).first);
  EXPECT_EQ(window.clears, 0);
}

TEST_F(SignoutCheck, StartAddressThatDoesNotParseStillClearsAndThenAsksForTheWindow) {
  write_marker("2000\n");
  for (const bool answers : {true, false}) {
    signin::LAST_SEEN_SIGNED_OUT_AT = 1000;
    FakeWindow window;
    window.answers = answers;
    const auto [keep, log] = check(window, "not an address");
    EXPECT_EQ(keep, answers);
    EXPECT_EQ(log, kLogLine);
    EXPECT_EQ(window.clears, 1);
    EXPECT_TRUE(window.navigations.empty());
    EXPECT_EQ(window.address_questions, 1);
  }
}

TEST_F(SignoutCheck, ReadsTheDirectoryTheEnvironmentNamesAtEachCheck) {
  const auto other = dir_ / "other";
  std::filesystem::create_directory(other);
  std::ofstream(other / "signed-out-at") << "9000\n";
  FakeWindow window;
  EXPECT_EQ(check(window).second, "");
  ::setenv("ORVIK_SIGNIN_DIR", other.c_str(), 1);
  EXPECT_EQ(check(window).second, kLogLine);
  EXPECT_EQ(signin::LAST_SEEN_SIGNED_OUT_AT.load(), 9000);
}

}  // namespace
}  // namespace orvik::shell
