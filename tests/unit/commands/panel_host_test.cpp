/*
 * Checks which addresses count as belonging to the panel: parsed ones through
 * is_https_on_panel_host, and raw text through orvik_open_app_window, which is called here only
 * with addresses it must refuse.
 */
#include "../../../src/main/commands/panel_host.h"

#include <gtest/gtest.h>

#include <string>

#include "../../../src/main/commands/page_commands.h"
#include "orvik/settings.h"

namespace orvik::shell {
namespace {

// Port, path, query and user information play no part, and the host is compared whole and without
// case. A parent domain, a subdomain or a longer name that merely starts with the host does not
// match.
TEST(PanelHost, OnlyHttpsOnTheSameHostCounts) {
  const auto panel = fw::url::Url::parse("https://app.orvik.ir/app/lumeno?standalone=1&sv=1.0.0.3");
  ASSERT_TRUE(panel);
  struct Case {
    const char* address;
    bool same;
  };
  const Case cases[] = {
      {"https://app.orvik.ir/app/lumeno", true},
      {"https://app.orvik.ir:8443/app/other?x=1#y", true},
      {"https://APP.Orvik.IR/x", true},
      {"https://user:pw@app.orvik.ir/", true},
      {"http://app.orvik.ir/app/lumeno", false},
      {"wss://app.orvik.ir/", false},
      {"https://orvik.ir/", false},
      {"https://sub.app.orvik.ir/", false},
      {"https://app.orvik.ir.evil.example/", false},
      {"https://evil.example/?app.orvik.ir", false},
  };
  for (const auto& c : cases) {
    const auto address = fw::url::Url::parse(c.address);
    // Without this, an address that failed to parse could pass for one that was refused.
    ASSERT_TRUE(address) << c.address;
    EXPECT_EQ(is_https_on_panel_host(*address, *panel), c.same) << c.address;
  }
}

TEST(OpenAppWindow, RefusesAddressesOffThePanelHost) {
  const std::string host(settings::app_host);
  EXPECT_EQ(orvik_open_app_window("not an address").error(), "bad address");
  EXPECT_EQ(orvik_open_app_window("").error(), "bad address");
  // The host is the right one here, so the scheme alone causes the refusal, under the same error
  // as a foreign host.
  EXPECT_EQ(orvik_open_app_window("http://" + host + "/app/x").error(), "foreign host refused");
  EXPECT_EQ(orvik_open_app_window("https://other.example/app/x").error(), "foreign host refused");
}

}  // namespace
}  // namespace orvik::shell
