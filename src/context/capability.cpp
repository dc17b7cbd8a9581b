/*
 * Builds the grant that ties window labels and page origins to permissions; it holds only text and
 * a flag, which resolve_access_table later resolves against the manifests.
 */
#include "capability.h"

#include <string_view>

#include "orvik/settings.h"
#include "own_commands.h"
#include "permission_identifier.h"

namespace orvik::context {
namespace {

std::string https_origin(std::string_view host_pattern) {
  std::string text{"https://"};
  text += host_pattern;
  return text;
}

}  // namespace

Capability app_capability() {
  Capability capability{
      .identifier = "default",
      .windows = {"main", "orvik-battle-*", "private-*"},
      .local = true,
      .remote_urls = {https_origin(settings::app_host), https_origin(settings::extra_host),
                      https_origin("*." + std::string{settings::domain})},
      .permissions = {"core:default"},
  };
  // Bare identifiers such as "allow-tts-speak" refer to the application's own manifest; listing a
  // command in own_commands is therefore enough to grant it.
  for (const std::string_view command : own_commands) capability.permissions.push_back(allow_identifier(command));
  return capability;
}

}  // namespace orvik::context
