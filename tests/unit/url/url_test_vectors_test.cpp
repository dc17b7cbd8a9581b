// Every case of the web-platform URL test vectors, one gtest case each, named by its input.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "url_cases.h"

namespace url_check {
void PrintTo(const UrlCase& c, std::ostream* os) { *os << describe(c); }
}  // namespace url_check

namespace {

constexpr const char* kVectorFile = ORVIK_SOURCE_DIR "/tests/data/urltestdata-part.json";

std::vector<url_check::UrlCase> all_cases() {
  std::string error;
  return url_check::load_cases(kVectorFile, error);
}

class UrlTestVector : public testing::TestWithParam<url_check::UrlCase> {};

TEST_P(UrlTestVector, ParsesAsExpected) {
  const url_check::UrlCase& c = GetParam();
  const auto diffs = url_check::check_case(c);
  std::string report;
  for (const auto& d : diffs) report += "\n  " + d;
  EXPECT_TRUE(diffs.empty()) << url_check::describe(c) << report;
}

std::string case_name(const testing::TestParamInfo<url_check::UrlCase>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (char ch : info.param.input) {
    const auto u = static_cast<unsigned char>(ch);
    if (std::isalnum(u)) name.push_back(ch);
    else if (name.back() != '_') name.push_back('_');
    if (name.size() > 60) break;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(WebPlatform, UrlTestVector, testing::ValuesIn(all_cases()), case_name);

TEST(UrlTestVectors, FileLoads) {
  // An unreadable data file would otherwise leave nothing to run and nothing to fail.
  std::string error;
  const auto cases = url_check::load_cases(kVectorFile, error);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(cases.empty());
}

}  // namespace
