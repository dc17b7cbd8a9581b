// Every manifest of the access-control authority, keyed by owner.
#pragma once

#include "manifest.h"

namespace orvik::context {

// "__app-acl__", "core" and the nine "core:<set>" manifests.
[[nodiscard]] ManifestMap make_manifests();

}  // namespace orvik::context
