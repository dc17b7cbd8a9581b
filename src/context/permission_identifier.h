// How permission identifiers are formed from command names, and the allow/deny pair of one command.
#pragma once

#include <string>
#include <string_view>

#include "manifest.h"

namespace orvik::context {

// "allow-" or "deny-" followed by the command name with every "_" replaced by "-".
[[nodiscard]] std::string allow_identifier(std::string_view command);
[[nodiscard]] std::string deny_identifier(std::string_view command);

// Inserts the permission that allows `command` alone and the one that denies it alone.
void add_command_permissions(Manifest& manifest, std::string_view command);

}  // namespace orvik::context
