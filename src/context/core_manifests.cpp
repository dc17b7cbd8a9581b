/*
 * Builds the manifests for the framework's commands in two levels: each set's default lists allow
 * permissions, and the core default lists those set defaults. Granting "core:default" thus reaches
 * a command by way of its set.
 */
#include "core_manifests.h"

#include <array>

#include "permission_identifier.h"

namespace orvik::context {
namespace {

// The order in which the core default set names the sets' defaults.
constexpr std::array<std::string_view, 9> default_set_order{
    "path", "event", "window", "webview", "app", "image", "resources", "menu", "tray",
};

}  // namespace

std::string core_set_manifest_key(std::string_view set_name) {
  std::string key{core_manifest_key};
  key += ':';
  key += set_name;
  return key;
}

Manifest make_core_manifest() {
  PermissionSet defaults{.identifier = std::string{default_set_identifier}};
  for (const std::string_view set_name : default_set_order) {
    // For "path" this gives "core:path:default"; the key itself has a colon, so the identifier is
    // what follows the last one.
    defaults.permissions.push_back(core_set_manifest_key(set_name) + ":" + std::string{default_set_identifier});
  }
  return Manifest{.default_set = std::move(defaults)};
}

Manifest make_core_set_manifest(const CoreCommandSet& set) {
  Manifest manifest;
  PermissionSet defaults{.identifier = std::string{default_set_identifier}};
  for (const std::string_view command : set.default_commands) {
    // A bare identifier is enough, since the permission is added to this same manifest.
    defaults.permissions.push_back(allow_identifier(command));
    add_command_permissions(manifest, command);
  }
  for (const std::string_view command : set.further_commands) add_command_permissions(manifest, command);
  manifest.default_set = std::move(defaults);
  return manifest;
}

}  // namespace orvik::context
