// The resolved access table and what it lets pages do.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "context/access_table_resolver.h"
#include "context/authority_manifests.h"
#include "context/capability.h"
#include "context/own_commands.h"
#include "context/permission_identifier.h"
#include "orvik/settings.h"

namespace orvik::context {
namespace {

using fw::acl::AccessTable;

// Resolves the real manifests and capability once, on first use, and shares the result between the
// tests. If resolving fails, the failure is recorded in whichever test asked first, and the empty
// table returned makes later lookups fail instead of reading a value that is not there.
const AccessTable& table() {
  static const AccessTable resolved = [] {
    const Capability capabilities[] = {app_capability()};
    auto built = resolve_access_table(make_manifests(), capabilities);
    EXPECT_TRUE(built) << built.error();
    return built ? std::move(*built) : AccessTable{};
  }();
  return resolved;
}

std::string https(std::string_view host, std::string_view rest = "") {
  return "https://" + std::string{host} + std::string{rest};
}

TEST(AccessTable, AllowsTheOwnCommandsAndTheCoreDefaultsOnly) {
  // The total catches what the checks below cannot: they prove that expected keys are present,
  // while an extra key outside the listed groups would show only here.
  EXPECT_EQ(table().allowed.size(), 112u);
  for (const auto command : own_commands) EXPECT_TRUE(table().allowed.contains(command)) << command;
  struct Count {
    std::string prefix;
    std::size_t keys;
  };
  // The counts add up to 8 + 4 + 5 + 22 + 8 + 1 + 12 + 4 + 28 = 92, which leaves 20 of the 112
  // keys outside these groups.
  const Count counts[] = {{"plugin:app|", 8},   {"plugin:event|", 4},     {"plugin:image|", 5},
                          {"plugin:menu|", 22}, {"plugin:path|", 8},      {"plugin:resources|", 1},
                          {"plugin:tray|", 12}, {"plugin:webview|", 4},   {"plugin:window|", 28}};
  std::size_t core_keys = 0;
  for (const auto& count : counts) {
    std::size_t found = 0;
    // The bar at the end of each prefix keeps a group from also counting keys of another whose
    // name merely starts the same way.
    for (const auto& [key, _] : table().allowed) found += key.starts_with(count.prefix) ? 1 : 0;
    EXPECT_EQ(found, count.keys) << count.prefix;
    core_keys += found;
  }
  EXPECT_EQ(core_keys, 92u);
  // With nothing denied, a refusal in the checks on this table comes from a missing key or from
  // entries that do not fit the caller, not from a deny rule.
  EXPECT_TRUE(table().denied.empty());
  EXPECT_TRUE(table().has_app_manifest);
}

// Works out the core keys a second time, straight from the manifests, and compares whole sets, so
// both a missing and a surplus key fail.
TEST(AccessTable, CoreKeysAreExactlyTheDefaultSetMembers) {
  const ManifestMap manifests = make_manifests();
  std::set<std::string> expected;
  for (const auto& [key, owner] : manifests) {
    if (!key.starts_with("core:")) continue;
    // Dereferencing default_set relies on every core manifest having one.
    for (const std::string& member : owner.default_set->permissions) {
      // at() throws for a member that is not a single permission of the same manifest, and the
      // exception fails the test. A default set naming another set would therefore need this loop
      // extended.
      const auto& allowed = owner.permissions.at(member).allowed_commands;
      ASSERT_EQ(allowed.size(), 1u) << member;
      // substr(5) removes "core:", so the manifest core:window and its command title give
      // plugin:window|title.
      expected.insert("plugin:" + key.substr(5) + "|" + allowed.front());
    }
  }
  std::set<std::string> core_keys;
  for (const auto& [key, _] : table().allowed) {
    if (key.starts_with("plugin:")) core_keys.insert(key);
  }
  EXPECT_EQ(core_keys, expected);
}

TEST(AccessTable, KeysNameTheSetAndTheCommand) {
  for (const char* key : {"plugin:app|framework_version", "plugin:app|version", "plugin:window|title",
                          "plugin:window|is_maximized", "plugin:webview|internal_toggle_devtools",
                          "plugin:event|emit_to", "plugin:menu|set_as_windows_menu_for_nsapp", "plugin:tray|new",
                          "plugin:resources|close", "plugin:path|resolve_directory"}) {
    EXPECT_TRUE(table().allowed.contains(key)) << key;
  }
  // The first five are commands the default sets do not grant. The last three are misspelt forms
  // of a granted one: without plugin:, without the group, and with the manifest's core: left in.
  for (const char* key : {"plugin:window|close", "plugin:window|set_size", "plugin:window|set_title",
                          "plugin:webview|create_webview_window", "plugin:app|app_hide", "window|title", "title",
                          "plugin:core:window|title"}) {
    EXPECT_FALSE(table().allowed.contains(key)) << key;
  }
}

TEST(AccessTable, EveryCommandHasTheSameFourEntries) {
  // The order matters: these are the remote entries in the order the table lists them, after the
  // local one.
  const std::vector<std::string> remote_texts{https(settings::app_host), https(settings::extra_host),
                                              https("*." + std::string{settings::domain})};
  for (const auto& [key, entries] : table().allowed) {
    // Has to stop the test on a mismatch, because the lines below index entries and remote_texts
    // by position.
    ASSERT_EQ(entries.size(), 4u) << key;
    EXPECT_TRUE(std::holds_alternative<fw::acl::LocalContext>(entries[0].context)) << key;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& entry = entries[i];
      EXPECT_FALSE(entry.scope_id) << key;
      EXPECT_TRUE(entry.webviews.empty()) << key;
      // The patterns are compared as text and in order, so reordering the capability's windows
      // fails here too.
      std::vector<std::string> windows;
      for (const auto& glob : entry.windows) windows.push_back(glob.pattern());
      EXPECT_EQ(windows, (std::vector<std::string>{"main", "orvik-battle-*", "private-*"})) << key;
      // Entry 0 is the local one, already checked before the loop.
      if (i == 0) continue;
      const auto* remote = std::get_if<fw::acl::RemoteContext>(&entry.context);
      ASSERT_NE(remote, nullptr) << key << " entry " << i;
      // Shifted by one because of the local entry: entry 1 belongs to text 0, entry 3 to text 2.
      EXPECT_EQ(remote->pattern.text(), remote_texts[i - 1]) << key;
    }
  }
}

TEST(AppCapability, GrantsNoDenyPermission) {
  for (const std::string& reference : app_capability().permissions) {
    EXPECT_EQ(reference.find("deny-"), std::string::npos) << reference;
  }
}

// Where a call comes from: a local page (no address) or a remote page's address.
struct Call {
  std::string command;
  std::string window;
  std::optional<std::string> page;  // absent = local
  bool allowed;
};

// Builds a caller from the case, asks the check and compares the verdict, down to the exact
// refusal text. The ASSERT macros need a void function and leave only this helper, so a loop over
// cases goes on with the next one.
void expect_call(const Call& call) {
  // Declared out here because the caller keeps a pointer to it, which must stay valid until the
  // check has run.
  std::optional<fw::url::Url> address;
  if (call.page) {
    auto parsed = fw::url::Url::parse(*call.page);
    ASSERT_TRUE(parsed) << *call.page;
    address = std::move(*parsed);
  }
  // Window and webview share one label here; AccessCheck.WebViewLabelAloneGrantsNothing covers the
  // case where they differ.
  const fw::acl::Caller caller{
      .command = call.command,
      .window_label = call.window,
      .webview_label = call.window,
      .origin = {.local = !call.page, .remote = address ? &*address : nullptr},
  };
  const auto verdict = fw::acl::check(table(), caller);
  // A failure is reported at a line of this helper, so the message has to say which case it was.
  const std::string where = call.command + " in " + call.window + " on " + call.page.value_or("a local page");
  if (call.allowed) {
    EXPECT_TRUE(verdict) << where << ": " << verdict.error();
  } else {
    // Stops before error() is read, since a granted call has no error to show.
    ASSERT_FALSE(verdict) << where;
    EXPECT_EQ(verdict.error(), "Command " + call.command + " not allowed by ACL") << where;
  }
}

TEST(AccessCheck, MainWindowOnThePanelMayCallTheGrantedCommandsOnly) {
  // The path and query are there to show that they do not get in the way of matching the host.
  const std::string panel = https(settings::app_host, "/app/lumeno?standalone=1&sv=1.0.0.3");
  // Window and page fit the table's entries in each row, so the command name alone decides. The
  // refused ones lack a key, whether the command exists elsewhere or not.
  const Call calls[] = {
      {"plugin:window|title", "main", panel, true},
      {"orvik_window_ctl", "main", panel, true},
      {"tts_speak", "main", panel, true},
      {"plugin:webview|internal_toggle_devtools", "main", panel, true},
      {"plugin:tray|new", "main", panel, true},
      {"tiro_devtools", "main", panel, true},
      {"plugin:window|close", "main", panel, false},
      {"plugin:window|set_size", "main", panel, false},
      {"plugin:window|set_title", "main", panel, false},
      {"plugin:webview|create_webview_window", "main", panel, false},
      {"plugin:app|app_hide", "main", panel, false},
      {"no_such_command", "main", panel, false},
  };
  for (const auto& call : calls) expect_call(call);
}

TEST(AccessCheck, WindowLabelsMustMatchAPatternWhole) {
  const std::string panel = https(settings::app_host, "/app/lumeno");
  // A star may stand for nothing, so "orvik-battle-" passes while "orvik-battle" lacks the dash
  // and fails. main has no star, so a longer, prefixed or capitalised form is refused. orvik-game,
  // the label secondary_window_label falls back to, fits no pattern, so a window with that label
  // gets no command.
  const Call calls[] = {
      {"tts_speak", "orvik-battle-1", panel, true},
      {"tts_speak", "orvik-battle-", panel, true},
      {"tts_speak", "private-x", panel, true},
      {"tts_speak", "private-", panel, true},
      {"tts_speak", "Main", panel, false},
      {"tts_speak", "main2", panel, false},
      {"tts_speak", "xmain", panel, false},
      {"tts_speak", "orvik-battle", panel, false},
      {"tts_speak", "privatex", panel, false},
      {"tts_speak", "orvik-game", panel, false},
      {"tts_speak", "", panel, false},
  };
  for (const auto& call : calls) expect_call(call);
}

TEST(AccessCheck, PagesMustBeLocalOrHttpsOnAnEcosystemHost) {
  const std::string domain{settings::domain};
  // The wildcard entry takes one or more labels before the domain, as in a.b., but needs the dot:
  // neither the bare domain nor a name that merely ends in it fits. Path, query and fragment are
  // free, while http or port 8443 is refused even on a listed host. A local page skips the address
  // rules only; its command and window label still have to fit.
  const Call calls[] = {
      {"plugin:window|title", "main", std::nullopt, true},
      {"orvik_signin_state", "main", std::nullopt, true},
      {"plugin:window|close", "main", std::nullopt, false},
      {"tts_speak", "main", https(settings::app_host, "/other/page?x=1#frag"), true},
      {"tts_speak", "main", https(settings::extra_host, "/"), true},
      {"tts_speak", "main", https("panel." + domain, "/app"), true},
      {"tts_speak", "main", https("a.b." + domain, "/deep/path"), true},
      {"tts_speak", "main", https(domain, "/"), false},
      {"tts_speak", "main", https("evil" + domain, "/"), false},
      {"tts_speak", "main", https(domain + ".example", "/"), false},
      {"tts_speak", "main", "http://" + std::string{settings::app_host} + "/app/lumeno", false},
      {"tts_speak", "main", https(settings::app_host, ":8443/app/lumeno"), false},
      {"tts_speak", "main", https("example.com", "/"), false},
      {"tts_speak", "orvik-game", std::nullopt, false},
  };
  for (const auto& call : calls) expect_call(call);
}

TEST(AccessCheck, WebViewLabelAloneGrantsNothing) {
  const auto address = fw::url::Url::parse(https(settings::app_host, "/app/lumeno"));
  ASSERT_TRUE(address);
  // Only the window label is wrong: page and command are granted, and the webview carries a label
  // that would pass as a window's. The entries list no webview patterns, so that label cannot make
  // up for the window.
  const fw::acl::Caller caller{.command = "tts_speak", .window_label = "orvik-game", .webview_label = "main",
                               .origin = {.local = false, .remote = &*address}};
  EXPECT_FALSE(fw::acl::check(table(), caller));
}

// Small manifests that show how references resolve.
ManifestMap fixture_manifests() {
  ManifestMap manifests;
  Manifest app;
  // One call yields both an allow and a deny permission, with dashes for underscores: own_cmd
  // becomes allow-own-cmd and deny-own-cmd.
  add_command_permissions(app, "own_cmd");
  // References without a prefix are looked up under this key, and their commands enter the table
  // bare, as own_cmd, without plugin: in front.
  manifests.emplace("__app-acl__", std::move(app));
  Manifest window;
  add_command_permissions(window, "title");
  add_command_permissions(window, "close");
  // Leaves out allow-close, so close is granted only when a capability names it.
  window.default_set = PermissionSet{.identifier = "default", .permissions = {"allow-title"}};
  // A set that contains itself: following it never reaches a permission, so the resolver has to
  // give up by depth.
  window.permission_sets.emplace("loop", PermissionSet{.identifier = "loop", .permissions = {"loop"}});
  manifests.emplace("core:window", std::move(window));
  return manifests;
}

// Grants the given references to the window main on local pages and on one remote address, so each
// allowed command gets two entries.
Capability fixture_capability(std::vector<std::string> permissions) {
  return Capability{.identifier = "test", .windows = {"main"}, .local = true,
                    .remote_urls = {"https://example.org"}, .permissions = std::move(permissions)};
}

TEST(AccessTableResolver, CommandNamedTwiceGetsOneSetOfEntries) {
  // title is reached twice, once through the default set and once by its own name.
  const Capability capabilities[] = {fixture_capability({"core:window:default", "core:window:allow-title"})};
  const auto resolved = resolve_access_table(fixture_manifests(), capabilities);
  ASSERT_TRUE(resolved) << resolved.error();
  ASSERT_EQ(resolved->allowed.size(), 1u);
  // One local entry and one remote; adding a set for each mention would give 4.
  EXPECT_EQ(resolved->allowed.at("plugin:window|title").size(), 2u);
}

TEST(AccessTableResolver, GrantedDenyPermissionRefusesTheCommand) {
  // The same command is both allowed and denied, and the denial has to win. close is granted
  // beside it to show that a denial reaches only its own command.
  const Capability capabilities[] = {fixture_capability({"allow-own-cmd", "deny-own-cmd", "core:window:allow-close"})};
  const auto resolved = resolve_access_table(fixture_manifests(), capabilities);
  ASSERT_TRUE(resolved) << resolved.error();
  EXPECT_TRUE(resolved->has_app_manifest);
  // The denied command is kept in its own list and not just left out of allowed, so the check can
  // refuse it even where an allow entry fits.
  EXPECT_TRUE(resolved->denied.contains("own_cmd"));
  const fw::acl::Caller own{.command = "own_cmd", .window_label = "main", .webview_label = "main",
                            .origin = {.local = true}};
  EXPECT_FALSE(fw::acl::check(*resolved, own));
  const fw::acl::Caller close{.command = "plugin:window|close", .window_label = "main", .webview_label = "main",
                              .origin = {.local = true}};
  EXPECT_TRUE(fw::acl::check(*resolved, close));
}

TEST(AccessTableResolver, UnresolvableReferencesAreErrors) {
  struct Case {
    std::string reference, error;
  };
  // The four ways to fail are an unknown manifest, an unknown name in a known manifest, a name
  // from another manifest given without its prefix, and a set that never ends.
  const Case cases[] = {
      {"core:nothing:default", "unknown permission core:nothing:default"},
      {"core:window:allow-missing", "unknown permission core:window:allow-missing"},
      {"allow-title", "unknown permission allow-title"},  // bare names are the app's own
      {"core:window:loop", "permission sets nest too deeply at loop"},
  };
  for (const auto& c : cases) {
    // Each reference is resolved alone, so the error can only come from it.
    const Capability capabilities[] = {fixture_capability({c.reference})};
    const auto resolved = resolve_access_table(fixture_manifests(), capabilities);
    ASSERT_FALSE(resolved) << c.reference;
    EXPECT_EQ(resolved.error(), c.error);
  }
}

}  // namespace
}  // namespace orvik::context
