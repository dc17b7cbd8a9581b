// The application's own manifest: an allow and a deny permission for each own command.
#pragma once

#include <string_view>

#include "manifest.h"

namespace orvik::context {

inline constexpr std::string_view app_manifest_key = "__app-acl__";

// No default set: a capability reaches the own commands only by naming their permissions.
[[nodiscard]] Manifest make_app_manifest();

}  // namespace orvik::context
