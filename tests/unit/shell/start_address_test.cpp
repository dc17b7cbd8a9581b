// Which first argument replaces the built-in start address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "main/panel_address.h"
#include "main/start_address.h"
#include "orvik/settings.h"

namespace orvik::shell {
namespace {

const std::string host(settings::app_host);

std::string upper(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

TEST(PanelStartAddress, IsTheLumenoPanelOnTheAppHost) {
  EXPECT_EQ(PANEL_START_ADDRESS, "https://" + host + "/app/lumeno?standalone=1&sv=1.0.0.3");
}

TEST(StartAddress, TakesAnHttpsArgumentOnThePanelHostVerbatim) {
  const std::string panel(PANEL_START_ADDRESS);
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{}, panel},
      {{"orvik-lumeno"}, panel},
      {{"orvik-lumeno", "https://" + host + ":8443/app/other"}, "https://" + host + ":8443/app/other"},
      {{"orvik-lumeno", "https://u:p@" + host + "/x?q#f"}, "https://u:p@" + host + "/x?q#f"},
      {{"orvik-lumeno", upper("https://" + host + "/APP/Lumeno")}, upper("https://" + host + "/APP/Lumeno")},
      {{"orvik-lumeno", "https://" + host + "/a/../b/%7e"}, "https://" + host + "/a/../b/%7e"},
      {{"orvik-lumeno", "https://" + host + "/a", "https://other.example/"}, "https://" + host + "/a"},
      {{"orvik-lumeno", "http://" + host + "/app/lumeno"}, panel},
      {{"orvik-lumeno", "wss://" + host + "/app/lumeno"}, panel},
      {{"orvik-lumeno", "https://other.example/app/lumeno"}, panel},
      {{"orvik-lumeno", "https://sub." + host + "/"}, panel},
      {{"orvik-lumeno", "https://" + host + ".evil.example/"}, panel},
      {{"orvik-lumeno", "--help"}, panel},
      {{"orvik-lumeno", "not an address"}, panel},
      {{"orvik-lumeno", ""}, panel},
      {{"orvik-lumeno", "--help", "https://" + host + "/x"}, panel},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_start_address(c.args), c.expected)
        << (c.args.size() > 1 ? c.args[1] : "<no argument>");
  }
}

}  // namespace
}  // namespace orvik::shell
