/*
 * Runs check against a small access table to see which callers may use which command. A caller is
 * a command, a window label, a web view label and an origin, and the table maps command names to
 * lists of entries, one of which has to match. Success yields a pointer to the matching entry,
 * refusal an error text naming the command. The parameterized cases cover matching, and the later
 * tests cover the denied list and which entry is returned.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "framework/acl/access_table.h"

namespace fw::acl {
namespace {

url::UrlPattern pattern(const char* text) {
  auto compiled = url::UrlPattern::compile(text);
  EXPECT_TRUE(compiled.has_value()) << text;
  return std::move(*compiled);
}

std::vector<url::Glob> globs(std::initializer_list<const char*> patterns) {
  std::vector<url::Glob> list;
  for (const char* p : patterns) list.emplace_back(p);
  return list;
}

// The shape applications use: local pages plus remote hosts, three window-label patterns.
std::vector<ResolvedEntry> app_entries() {
  // The order matters: the last test expects the wildcard host at index 2. These entries leave the
  // web view patterns empty, so the window label decides alone.
  std::vector<ResolvedEntry> entries;
  const auto windows = globs({"main", "battle-*", "private-*"});
  entries.push_back({std::nullopt, windows, {}, LocalContext{}});
  entries.push_back({std::nullopt, windows, {}, RemoteContext{pattern("https://app.example.org")}});
  entries.push_back({std::nullopt, windows, {}, RemoteContext{pattern("https://*.example.net")}});
  return entries;
}

AccessTable app_table() {
  AccessTable table;
  table.allowed.emplace("do_thing", app_entries());
  table.allowed.emplace("plugin:window|title", app_entries());
  // Allowed only for web views labelled "panel", in any window.
  table.allowed.emplace("webview_only",
                        std::vector<ResolvedEntry>{{std::nullopt, {}, globs({"panel"}), LocalContext{}}});
  table.has_app_manifest = true;
  return table;
}

// One caller and the expected verdict; `what` also becomes the test's name, so it must stay unique
// once its punctuation is replaced.
struct Case {
  const char* what;
  const char* command;
  const char* window;
  const char* webview;
  const char* address;  // nullptr = local page; "" = nothing committed
  bool allowed;
};

class AccessCheck : public ::testing::TestWithParam<Case> {};

TEST_P(AccessCheck, AllowsExactlyTheMatchingCallers) {
  const Case& c = GetParam();
  const AccessTable table = app_table();
  // Declared outside the if because origin keeps a pointer to it, which must stay valid until
  // check has run.
  std::optional<url::Url> remote;
  // An empty address leaves local false and remote null, so neither a local nor a remote entry can
  // match and the call is refused.
  Origin origin{.local = c.address == nullptr, .remote = nullptr};
  if (c.address != nullptr && *c.address != '\0') {
    remote = *url::Url::parse(c.address);
    origin.remote = &*remote;
  }
  const auto result =
      check(table, Caller{.command = c.command, .window_label = c.window, .webview_label = c.webview,
                          .origin = origin});
  if (c.allowed) {
    ASSERT_TRUE(result.has_value()) << c.what << ": " << result.error();
    EXPECT_NE(*result, nullptr);
  } else {
    ASSERT_FALSE(result.has_value()) << c.what;
    EXPECT_EQ(result.error(), "Command " + std::string(c.command) + " not allowed by ACL") << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessCheck,
    ::testing::Values(
        Case{"local page, main", "do_thing", "main", "main", nullptr, true},
        Case{"app host, any path", "do_thing", "main", "main", "https://app.example.org/x/y?q#f", true},
        Case{"app host, core command", "plugin:window|title", "main", "main", "https://app.example.org/", true},
        Case{"subdomain of the wildcard", "do_thing", "main", "main", "https://a.example.net/", true},
        Case{"deeper subdomain", "do_thing", "main", "main", "https://a.b.example.net/", true},
        Case{"glob prefix alone", "do_thing", "battle-", "battle-", "https://app.example.org/", true},
        Case{"glob prefix with more", "do_thing", "private-x", "private-x", nullptr, true},
        Case{"bare wildcard domain", "do_thing", "main", "main", "https://example.net/", false},
        Case{"http on the app host", "do_thing", "main", "main", "http://app.example.org/", false},
        Case{"explicit port", "do_thing", "main", "main", "https://app.example.org:8443/", false},
        Case{"other host", "do_thing", "main", "main", "https://evil.example.com/", false},
        Case{"suffix look-alike", "do_thing", "main", "main", "https://evilexample.net/", false},
        Case{"nothing committed", "do_thing", "main", "main", "", false},
        Case{"label case differs", "do_thing", "Main", "Main", nullptr, false},
        Case{"label longer", "do_thing", "main2", "main2", nullptr, false},
        Case{"glob without dash", "do_thing", "battle", "battle", nullptr, false},
        Case{"unknown command", "not_in_table", "main", "main", nullptr, false},
        Case{"command prefix only", "do_thin", "main", "main", nullptr, false},
        Case{"web view pattern matches", "webview_only", "anything", "panel", nullptr, true},
        Case{"web view pattern, other view", "webview_only", "main", "main", nullptr, false},
        Case{"local entry, remote page", "webview_only", "x", "panel", "https://app.example.org/", false}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "local page,
      // main" becomes "local_page__main".
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(AccessCheckDeny, ADeniedCommandIsRefusedForEveryCaller) {
  AccessTable table = app_table();
  // The denied entry names only "private-*", yet "main" is refused too: being listed as denied
  // blocks the command whatever the entry's patterns say, and outweighs the allowed entries.
  table.denied.emplace("do_thing",
                       std::vector<ResolvedEntry>{{std::nullopt, globs({"private-*"}), {}, LocalContext{}}});
  const auto caller = [](const char* window) {
    return Caller{.command = "do_thing", .window_label = window, .webview_label = window,
                  .origin = Origin{.local = true, .remote = nullptr}};
  };
  EXPECT_EQ(check(table, caller("private-1")).error(), "Command do_thing not allowed by ACL");
  EXPECT_EQ(check(table, caller("main")).error(), "Command do_thing not allowed by ACL");
  // Denying one command leaves the others as they were.
  const Caller other{.command = "webview_only", .window_label = "x", .webview_label = "panel",
                     .origin = Origin{.local = true, .remote = nullptr}};
  EXPECT_TRUE(check(table, other).has_value());
}

TEST(AccessCheckEntry, ReturnsTheEntryThatAllowed) {
  const AccessTable table = app_table();
  const auto remote = *url::Url::parse("https://x.example.net/");
  const auto result = check(table, Caller{.command = "do_thing", .window_label = "main",
                                          .webview_label = "main",
                                          .origin = Origin{.local = false, .remote = &remote}});
  ASSERT_TRUE(result.has_value());
  // Compares addresses, not contents: the result points into the table itself, so it is valid only
  // as long as the table is.
  EXPECT_EQ(*result, &table.allowed.at("do_thing")[2]);
}

}  // namespace
}  // namespace fw::acl
