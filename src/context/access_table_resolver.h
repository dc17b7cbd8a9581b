// Resolves capabilities against the manifests into the table the framework checks every call with.
#pragma once

#include <expected>
#include <span>
#include <string>

#include "capability.h"
#include "framework/acl/access_table.h"
#include "manifest.h"

namespace orvik::context {

// Every command that a granted permission allows gets, per capability, one entry for each of
// the capability's contexts (local first, then the remote patterns in order), each entry with
// its own compiled label globs and URL pattern. Denied commands go to the denied map the same way.
// Fails with a text naming the reference or pattern that cannot be resolved.
[[nodiscard]] std::expected<fw::acl::AccessTable, std::string> resolve_access_table(
    const ManifestMap& manifests, std::span<const Capability> capabilities);

}  // namespace orvik::context
