/*
 * Turns own_commands into permission pairs, so extending that list is enough to extend this
 * manifest.
 */
#include "app_manifest.h"

#include "own_commands.h"
#include "permission_identifier.h"

namespace orvik::context {

Manifest make_app_manifest() {
  Manifest manifest;
  for (const std::string_view command : own_commands) add_command_permissions(manifest, command);
  return manifest;
}

}  // namespace orvik::context
