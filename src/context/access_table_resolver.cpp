/*
 * Turns capabilities into a table that maps command keys to the contexts in which they are allowed
 * or denied. For each capability, a PermissionCollector follows permission and set references
 * through the manifests and gathers two sets of keys. add_entries then gives each key entries
 * built from the capability's windows, webviews and contexts. Errors travel up as strings, and the
 * first one ends the resolution without a table.
 */
#include "access_table_resolver.h"

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "app_manifest.h"
#include "core_manifests.h"

namespace orvik::context {
namespace {

// Sets may name sets; this bounds a chain that would otherwise loop.
constexpr int max_set_depth = 16;

// "plugin:<set>|<command>" for a command of another owner, the bare name for an own command.
std::string command_key(std::string_view manifest_key, std::string_view command) {
  if (manifest_key == app_manifest_key) return std::string{command};
  std::string_view owner = manifest_key;
  // The prefix does not become part of the key: command "join" of "core:path" gives
  // "plugin:path|join".
  if (owner.starts_with("core:")) owner.remove_prefix(5);
  std::string key{"plugin:"};
  key += owner;
  key += '|';
  key += command;
  return key;
}

struct Reference {
  std::string_view manifest_key;
  std::string_view identifier;
};

// The identifier follows the last colon; manifest keys may hold colons themselves ("core:path").
Reference split_reference(std::string_view reference, std::string_view home_key) {
  // "core:path:default" splits into "core:path" and "default", while a bare "default" takes
  // home_key as its manifest.
  const auto colon = reference.rfind(':');
  if (colon == std::string_view::npos) return {home_key, reference};
  return {reference.substr(0, colon), reference.substr(colon + 1)};
}

// Gathers the command keys that the permissions named by a capability allow and deny.
class PermissionCollector {
 public:
  explicit PermissionCollector(const ManifestMap& manifests) : manifests_(manifests) {}

  // Resolves one reference and recurses when it names a set. A failure can leave keys from earlier
  // members in the collector, so its two sets are complete only if every add succeeded.
  [[nodiscard]] std::expected<void, std::string> add(std::string_view reference, std::string_view home_key,
                                                     int depth = 0) {
    // Depths 0 to 16 pass and 17 fails, so a set that names itself ends in an error instead of
    // endless recursion.
    if (depth > max_set_depth) return std::unexpected("permission sets nest too deeply at " + std::string{reference});
    const auto [manifest_key, identifier] = split_reference(reference, home_key);
    const auto manifest = manifests_.find(manifest_key);
    if (manifest == manifests_.end()) return std::unexpected("unknown permission " + std::string{reference});
    // Sets are looked up before permissions, so a set hides a permission with the same identifier.
    if (const PermissionSet* set = find_set(manifest->second, identifier)) {
      for (const std::string& member : set->permissions) {
        // The set's own manifest becomes the home key, so a bare member name is looked up beside
        // the set and not in the manifest that referred to it.
        if (auto added = add(member, manifest->first, depth + 1); !added) return added;
      }
      return {};
    }
    const auto permission = manifest->second.permissions.find(identifier);
    if (permission == manifest->second.permissions.end()) {
      return std::unexpected("unknown permission " + std::string{reference});
    }
    for (const std::string& command : permission->second.allowed_commands) {
      allowed_.insert(command_key(manifest->first, command));
    }
    for (const std::string& command : permission->second.denied_commands) {
      denied_.insert(command_key(manifest->first, command));
    }
    return {};
  }

  [[nodiscard]] const std::set<std::string>& allowed() const noexcept { return allowed_; }
  [[nodiscard]] const std::set<std::string>& denied() const noexcept { return denied_; }

 private:
  static const PermissionSet* find_set(const Manifest& manifest, std::string_view identifier) {
    // Without a default_set the lookup goes on to permission_sets, where an entry of that name can
    // still be found. Either way the pointer refers into the manifest, which must stay alive.
    if (identifier == default_set_identifier && manifest.default_set) return &*manifest.default_set;
    const auto set = manifest.permission_sets.find(identifier);
    return set == manifest.permission_sets.end() ? nullptr : &set->second;
  }

  const ManifestMap& manifests_;
  std::set<std::string> allowed_;
  std::set<std::string> denied_;
};

std::vector<fw::url::Glob> compile_globs(const std::vector<std::string>& patterns) {
  std::vector<fw::url::Glob> globs;
  globs.reserve(patterns.size());
  for (const std::string& pattern : patterns) globs.emplace_back(pattern);
  return globs;
}

// One entry per context of the capability, each with patterns of its own.
std::expected<std::vector<fw::acl::ResolvedEntry>, std::string> make_entries(const Capability& capability) {
  // A local capability with two remote URLs yields three entries; one that is not local and has no
  // URLs yields none.
  std::vector<fw::acl::ResolvedEntry> entries;
  if (capability.local) {
    entries.push_back({.windows = compile_globs(capability.windows),
                       .webviews = compile_globs(capability.webviews),
                       .context = fw::acl::LocalContext{}});
  }
  for (const std::string& text : capability.remote_urls) {
    auto pattern = fw::url::UrlPattern::compile(text);
    if (!pattern) return std::unexpected("cannot compile the URL pattern " + text + ": " + pattern.error());
    entries.push_back({.windows = compile_globs(capability.windows),
                       .webviews = compile_globs(capability.webviews),
                       .context = fw::acl::RemoteContext{std::move(*pattern)}});
  }
  return entries;
}

using CommandMap = std::map<std::string, std::vector<fw::acl::ResolvedEntry>, std::less<>>;

std::expected<void, std::string> add_entries(CommandMap& map, const std::set<std::string>& keys,
                                             const Capability& capability) {
  for (const std::string& key : keys) {
    // Built anew for each key, because the entries are moved into that key's list below.
    auto entries = make_entries(capability);
    if (!entries) return std::unexpected(entries.error());
    auto& list = map[key];
    // Appending keeps the entries that earlier capabilities gave the same key, in the order of the
    // capabilities.
    list.insert(list.end(), std::make_move_iterator(entries->begin()), std::make_move_iterator(entries->end()));
  }
  return {};
}

}  // namespace

std::expected<fw::acl::AccessTable, std::string> resolve_access_table(const ManifestMap& manifests,
                                                                      std::span<const Capability> capabilities) {
  fw::acl::AccessTable table;
  for (const Capability& capability : capabilities) {
    // A fresh collector per capability keeps one capability's commands from picking up another's
    // windows and URLs.
    PermissionCollector collector(manifests);
    for (const std::string& reference : capability.permissions) {
      if (auto added = collector.add(reference, app_manifest_key); !added) return std::unexpected(added.error());
    }
    if (auto added = add_entries(table.allowed, collector.allowed(), capability); !added) {
      return std::unexpected(added.error());
    }
    // A command that is both allowed and denied is stored in both maps; nothing is cancelled out
    // here.
    if (auto added = add_entries(table.denied, collector.denied(), capability); !added) {
      return std::unexpected(added.error());
    }
  }
  table.has_app_manifest = manifests.contains(app_manifest_key);
  return table;
}

}  // namespace orvik::context
