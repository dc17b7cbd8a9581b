/*
 * Collects the manifests under the keys that permission references use as prefixes;
 * core_set_manifest_key also builds the references in the core default set, so the two match.
 */
#include "authority_manifests.h"

#include "app_manifest.h"
#include "core_manifests.h"

namespace orvik::context {

ManifestMap make_manifests() {
  ManifestMap manifests;
  manifests.emplace(app_manifest_key, make_app_manifest());
  manifests.emplace(core_manifest_key, make_core_manifest());
  for (const CoreCommandSet& set : core_command_sets()) {
    manifests.emplace(core_set_manifest_key(set.name), make_core_set_manifest(set));
  }
  return manifests;
}

}  // namespace orvik::context
