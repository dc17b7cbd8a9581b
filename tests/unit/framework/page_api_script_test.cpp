#include <gtest/gtest.h>

#include "framework/embedded_js.h"
#include "page_api_script.h"

namespace fw::detail {
namespace {

TEST(PageApiScript, CarriesTheKeyAsALiteralAndTheCoreBeforeTheModules) {
  const std::string key(64, 'a');
  const std::string script = page_api_script(key);
  EXPECT_EQ(script.find(kKeyPlaceholder), std::string::npos);
  const auto literal = script.find("\"" + key + "\"");
  ASSERT_NE(literal, std::string::npos);
  // Only the core holds the key, once.
  EXPECT_EQ(script.find(key, literal + key.size() + 2), std::string::npos);
  EXPECT_EQ(script.rfind(std::string(embedded::page_api_core_js.substr(0, 40)), 0), 0u);
  EXPECT_NE(script.find(std::string(embedded::page_api_modules_js.substr(0, 40))), std::string::npos);
  EXPECT_GT(script.find(std::string(embedded::page_api_modules_js.substr(0, 40))), literal);
}

}  // namespace
}  // namespace fw::detail
