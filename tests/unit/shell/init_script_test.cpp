// The text each window is given: boot globals, then the built-in bridge and guard.
#include <gtest/gtest.h>

#include "main/init_script.h"
#include "main/js_string_literal.h"
#include "main/panel_address.h"
#include "orvik/settings.h"

namespace orvik::shell {
namespace {

TEST(InitScript, BuiltInTextCarriesTheEcosystemDomain) {
  const std::string& script = builtin_init_script();
  EXPECT_EQ(script.find("@ORVIK_DOMAIN@"), std::string::npos);
  EXPECT_NE(script.find("var ECOSYSTEM_DOMAIN = " + quote_js_string(settings::domain) + ";"),
            std::string::npos);
  EXPECT_NE(script.find("__ovScopeTarget"), std::string::npos);
  EXPECT_EQ(&builtin_init_script(), &script) << "built once";
}

TEST(InitScript, MainWindowPrefixHasStartAddressAndBootLanguage) {
  const std::string script = main_window_init_script("https://h/app/x?a=\"1\"", "fa");
  const std::string prefix =
      "window.__OV_PANEL_URL=\"https://h/app/x?a=\\\"1\\\"\";\n"
      "window.__OV_BOOT_LANG=\"fa\";\n";
  ASSERT_TRUE(script.starts_with(prefix)) << script.substr(0, 200);
  EXPECT_EQ(script.substr(prefix.size()), builtin_init_script());
}

TEST(InitScript, MainWindowWithoutBootLanguageWritesTheEmptyText) {
  const std::string script = main_window_init_script("https://h/", "");
  EXPECT_TRUE(script.starts_with("window.__OV_PANEL_URL=\"https://h/\";\nwindow.__OV_BOOT_LANG=\"\";\n"));
}

TEST(InitScript, SecondaryWindowHasOnlyThePanelAddress) {
  const std::string script = secondary_window_init_script();
  const std::string prefix =
      "window.__OV_PANEL_URL=" + quote_js_string(PANEL_START_ADDRESS) + ";\n";
  ASSERT_TRUE(script.starts_with(prefix));
  EXPECT_EQ(script.substr(prefix.size()), builtin_init_script());
  EXPECT_EQ(script.find("__OV_BOOT_LANG="), std::string::npos);
}

}  // namespace
}  // namespace orvik::shell
