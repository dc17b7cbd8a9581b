// The permission manifests of the access-control authority.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "context/authority_manifests.h"
#include "context/own_commands.h"
#include "context/permission_identifier.h"

namespace orvik::context {
namespace {

// The function-local static builds the map once, on the first call, and each later call gets the
// same const object. Tests can therefore hold references into it for the whole run, and none of
// them can change what another one sees.
const ManifestMap& manifests() {
  static const ManifestMap built = make_manifests();
  return built;
}

// The key must be one the map holds, spelled in full with its prefix, such as `core:app`; the
// key-order test below lists them. The key is streamed into the check so that a failed lookup
// inside a loop tells which row it was.
const Manifest& manifest(const std::string& key) {
  const auto found = manifests().find(key);
  EXPECT_NE(found, manifests().end()) << key;
  return found->second;
}

// A permission with nothing but its identifier and its one allowed or denied command.
void expect_bare(const Permission& permission) {
  // These checks ask whether a value is set at all, not how long it is: a plain string or vector
  // would not convert to bool here. The identifier is streamed because callers run this over
  // hundreds of permissions.
  EXPECT_FALSE(permission.description) << permission.identifier;
  EXPECT_FALSE(permission.allowed_scopes) << permission.identifier;
  EXPECT_FALSE(permission.denied_scopes) << permission.identifier;
  EXPECT_FALSE(permission.platforms) << permission.identifier;
  EXPECT_FALSE(permission.version) << permission.identifier;
}

// Both map keys are derived from the command, so for `emit_to` the entries looked up are
// `allow-emit-to` and `deny-emit-to`. A failed ASSERT returns from this helper only, so a caller
// that loops over commands still goes on to the next one.
void expect_single_command(const Manifest& owner, const std::string& command) {
  const auto allow = owner.permissions.find(allow_identifier(command));
  const auto deny = owner.permissions.find(deny_identifier(command));
  ASSERT_NE(allow, owner.permissions.end()) << command;
  ASSERT_NE(deny, owner.permissions.end()) << command;
  // The identifier is held twice, as the map key and inside the permission, and the two must
  // agree.
  EXPECT_EQ(allow->second.identifier, allow->first);
  // Comparing whole vectors demands exactly one entry, in the command's own spelling: the
  // permission `allow-emit-to` must hold `emit_to`, with its underscore.
  EXPECT_EQ(allow->second.allowed_commands, std::vector<std::string>{command});
  EXPECT_TRUE(allow->second.denied_commands.empty()) << command;
  EXPECT_EQ(deny->second.identifier, deny->first);
  EXPECT_EQ(deny->second.denied_commands, std::vector<std::string>{command});
  EXPECT_TRUE(deny->second.allowed_commands.empty()) << command;
  expect_bare(allow->second);
  expect_bare(deny->second);
}

TEST(AuthorityManifests, AreKeyedInByteOrderAppFirstThenCoreThenTheNineSets) {
  std::vector<std::string> keys;
  for (const auto& [key, _] : manifests()) keys.push_back(key);
  // Comparing vectors fixes the order as well as the members. In byte order `_` (0x5F) comes
  // before `c` (0x63), which puts `__app-acl__` first, and `core` precedes `core:app` because a
  // prefix sorts before the longer string.
  EXPECT_EQ(keys, (std::vector<std::string>{"__app-acl__", "core", "core:app", "core:event", "core:image",
                                            "core:menu", "core:path", "core:resources", "core:tray",
                                            "core:webview", "core:window"}));
}

TEST(PermissionIdentifier, ReplacesEveryUnderscore) {
  struct Case {
    std::string command, allow, deny;
  };
  // The last row covers leading, doubled and trailing underscores, each replaced one for one and
  // none trimmed or merged: `__x_` becomes `--x-`, and with the prefix `allow-` that gives three
  // hyphens in a row.
  const Case cases[] = {
      {"emit", "allow-emit", "deny-emit"},
      {"emit_to", "allow-emit-to", "deny-emit-to"},
      {"orvik_signin_forget_here", "allow-orvik-signin-forget-here", "deny-orvik-signin-forget-here"},
      {"set_as_windows_menu_for_nsapp", "allow-set-as-windows-menu-for-nsapp",
       "deny-set-as-windows-menu-for-nsapp"},
      {"set_visible_on_all_workspaces", "allow-set-visible-on-all-workspaces",
       "deny-set-visible-on-all-workspaces"},
      {"__x_", "allow---x-", "deny---x-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(allow_identifier(c.command), c.allow);
    EXPECT_EQ(deny_identifier(c.command), c.deny);
  }
}

TEST(AppManifest, HoldsAnAllowAndADenyForEachOwnCommandAndNothingElse) {
  const Manifest& app = manifest("__app-acl__");
  EXPECT_FALSE(app.default_set);
  EXPECT_TRUE(app.permission_sets.empty());
  EXPECT_FALSE(app.global_scope_schema);
  // Forty entries are an allow and a deny for each of 20 commands. The loop below would not notice
  // a surplus permission, since it only looks up the ones it expects; this count does.
  EXPECT_EQ(app.permissions.size(), 40u);
  for (const auto command : own_commands) expect_single_command(app, std::string{command});
  // These identifiers are written out by hand, so they hold the manifest to fixed names even if
  // the command list and the identifier functions were to change together.
  for (const char* id : {"allow-orvik-signin-forget-here", "deny-orvik-signin-forget-here", "allow-orvik-window-ctl",
                         "allow-tiro-devtools", "allow-tiro-private-window", "deny-tiro-set-options"}) {
    EXPECT_TRUE(app.permissions.contains(id)) << id;
  }
}

TEST(CoreManifest, DefaultSetNamesTheNineSetDefaultsInStoredOrder) {
  const Manifest& core = manifest("core");
  // ASSERT and not EXPECT, because the lines below dereference the default set.
  ASSERT_TRUE(core.default_set);
  EXPECT_EQ(core.default_set->identifier, "default");
  EXPECT_EQ(core.default_set->description, "");
  // Members here carry the key of the manifest they point into, as in `core:path:default`. The
  // order is part of the contract and differs from the map's order, where `core:app` would come
  // before `core:path`.
  EXPECT_EQ(core.default_set->permissions,
            (std::vector<std::string>{"core:path:default", "core:event:default", "core:window:default",
                                      "core:webview:default", "core:app:default", "core:image:default",
                                      "core:resources:default", "core:menu:default", "core:tray:default"}));
  // `core` has no permissions of its own; it only gathers the defaults of the nine others.
  EXPECT_TRUE(core.permissions.empty());
  EXPECT_TRUE(core.permission_sets.empty());
  EXPECT_FALSE(core.global_scope_schema);
}

// The commands a manifest has permissions for, from its allow permissions.
std::set<std::string> commands_of(const Manifest& owner) {
  std::set<std::string> commands;
  for (const auto& [id, permission] : owner.permissions) {
    // Allowed and denied commands go into one set, so the usual pair `allow-emit` and `deny-emit`
    // counts as one command, and a command that had only a deny would still be found.
    commands.insert(permission.allowed_commands.begin(), permission.allowed_commands.end());
    commands.insert(permission.denied_commands.begin(), permission.denied_commands.end());
  }
  return commands;
}

TEST(CoreSetManifests, HaveTheirCommandAndDefaultCounts) {
  struct Case {
    std::string key;
    std::size_t commands, defaults;
  };
  // Each row gives the manifest key, its number of distinct commands and the length of its default
  // set. Where the two numbers match, as for `core:menu`, the defaults cover as many permissions
  // as there are commands; `core:window` has 78 commands but only 28 defaults.
  const Case cases[] = {
      {"core:app", 15, 8},     {"core:event", 4, 4},   {"core:image", 5, 5},
      {"core:menu", 22, 22},   {"core:path", 8, 8},    {"core:resources", 1, 1},
      {"core:tray", 12, 12},   {"core:webview", 18, 4}, {"core:window", 78, 28},
  };
  std::size_t commands = 0, permissions = 0, defaults = 0;
  for (const auto& c : cases) {
    const Manifest& owner = manifest(c.key);
    ASSERT_TRUE(owner.default_set) << c.key;
    EXPECT_EQ(commands_of(owner).size(), c.commands) << c.key;
    // One allow and one deny per command: 15 commands in `core:app` make 30 permissions. A
    // permission without any command would be missing from `commands_of` but would break this
    // equation.
    EXPECT_EQ(owner.permissions.size(), 2 * c.commands) << c.key;
    EXPECT_EQ(owner.default_set->permissions.size(), c.defaults) << c.key;
    commands += commands_of(owner).size();
    permissions += owner.permissions.size();
    defaults += owner.default_set->permissions.size();
  }
  // The totals are taken from the manifests and not from the table, so they also guard the table:
  // 163 commands, twice that in permissions, and 92 defaults.
  EXPECT_EQ(commands, 163u);
  EXPECT_EQ(permissions, 326u);
  EXPECT_EQ(defaults, 92u);
}

TEST(CoreSetManifests, EveryCommandHasItsOwnAllowAndDenyAndNothingMore) {
  for (const auto& [key, owner] : manifests()) {
    // The colon matters: it leaves out `core` itself, which has no permissions, as well as
    // `__app-acl__`.
    if (!key.starts_with("core:")) continue;
    EXPECT_TRUE(owner.permission_sets.empty()) << key;
    EXPECT_FALSE(owner.global_scope_schema) << key;
    // A command seen on either side, allow or deny, must have both. Together with the count of two
    // permissions per command in the test above, this leaves no room for a permission that covers
    // several commands.
    for (const std::string& command : commands_of(owner)) expect_single_command(owner, command);
  }
}

TEST(CoreSetManifests, DefaultSetsListBareAllowPermissionsOfTheirOwnManifest) {
  for (const auto& [key, owner] : manifests()) {
    if (!key.starts_with("core:")) continue;
    EXPECT_EQ(owner.default_set->identifier, "default") << key;
    EXPECT_EQ(owner.default_set->description, "") << key;
    const auto& members = owner.default_set->permissions;
    // Copying into a set drops repeats, so equal sizes mean that no member is listed twice.
    EXPECT_EQ(std::set<std::string>(members.begin(), members.end()).size(), members.size()) << key;
    for (const std::string& member : members) {
      EXPECT_TRUE(member.starts_with("allow-")) << key << " " << member;
      // A colon would mark a reference into another manifest, the form `core` uses. Here a member
      // is a bare name that must be found among the owner's own permissions.
      EXPECT_EQ(member.find(':'), std::string::npos) << key << " " << member;
      EXPECT_TRUE(owner.permissions.contains(member)) << key << " " << member;
    }
  }
}

TEST(CoreSetManifests, DefaultSetsKeepTheirStoredOrder) {
  EXPECT_EQ(manifest("core:app").default_set->permissions,
            (std::vector<std::string>{"allow-version", "allow-name", "allow-framework-version", "allow-identifier",
                                      "allow-bundle-type", "allow-register-listener", "allow-remove-listener",
                                      "allow-supports-multiple-windows"}));
  EXPECT_EQ(manifest("core:event").default_set->permissions,
            (std::vector<std::string>{"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}));
  EXPECT_EQ(manifest("core:path").default_set->permissions,
            (std::vector<std::string>{"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
                                      "allow-dirname", "allow-extname", "allow-basename", "allow-is-absolute"}));
  EXPECT_EQ(manifest("core:webview").default_set->permissions,
            (std::vector<std::string>{"allow-get-all-webviews", "allow-webview-position", "allow-webview-size",
                                      "allow-internal-toggle-devtools"}));
  // The window list is pinned at its first, eighteenth and last entries instead of in full. An
  // entry added or removed ahead of index 17 shifts `allow-title` and shows up here.
  const auto& window = manifest("core:window").default_set->permissions;
  EXPECT_EQ(window.front(), "allow-get-all-windows");
  EXPECT_EQ(window[17], "allow-title");
  EXPECT_EQ(window.back(), "allow-internal-toggle-maximize");
  const auto& tray = manifest("core:tray").default_set->permissions;
  EXPECT_EQ(tray.front(), "allow-new");
  EXPECT_EQ(tray.back(), "allow-set-show-menu-on-left-click");
}

TEST(CoreSetManifests, CommandsOutsideTheDefaultsHaveAllowPermissionsThatNoSetNames) {
  struct Case {
    std::string key, command;
  };
  const Case cases[] = {
      {"core:window", "close"},        {"core:window", "set_size"},   {"core:window", "set_title"},
      {"core:webview", "create_webview_window"}, {"core:app", "app_hide"}, {"core:app", "default_window_icon"},
  };
  for (const auto& c : cases) {
    const Manifest& owner = manifest(c.key);
    const std::string allow = allow_identifier(c.command);
    EXPECT_TRUE(owner.permissions.contains(allow)) << allow;
    // Only the owner's default set is searched. That is enough because the `core:` manifests have
    // no further permission sets, as a test above checks.
    EXPECT_EQ(std::ranges::count(owner.default_set->permissions, allow), 0) << allow;
  }
}

TEST(CoreSetManifests, LongestIdentifierIsTheWindowsMenuOne) {
  std::string longest;
  for (const auto& [key, owner] : manifests()) {
    if (!key.starts_with("core:")) continue;
    // Looking at allow identifiers alone loses nothing, because `deny-` is one character shorter
    // than `allow-`. The strict comparison keeps the first of several equally long ones.
    for (const auto& [id, _] : owner.permissions)
      if (id.starts_with("allow-") && id.size() > longest.size()) longest = id;
  }
  EXPECT_EQ(longest, "allow-set-as-windows-menu-for-nsapp");
  // Six characters for `allow-` and 29 for the command make 35.
  EXPECT_EQ(longest.size(), 35u);
}

}  // namespace
}  // namespace orvik::context
