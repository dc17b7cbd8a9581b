// The manifest "core", whose default set gathers the core sets' defaults, and one manifest for
// each core command set under "core:<set>".
#pragma once

#include <string>
#include <string_view>

#include "core_command_sets.h"
#include "manifest.h"

namespace orvik::context {

inline constexpr std::string_view core_manifest_key = "core";
inline constexpr std::string_view default_set_identifier = "default";

[[nodiscard]] std::string core_set_manifest_key(std::string_view set_name);

[[nodiscard]] Manifest make_core_manifest();
[[nodiscard]] Manifest make_core_set_manifest(const CoreCommandSet& set);

}  // namespace orvik::context
