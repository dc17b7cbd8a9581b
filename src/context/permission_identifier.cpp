/*
 * Derives permission names from command names and stores the allow and deny entries of one command
 * in a manifest; the command lists inside them keep the underscores.
 */
#include "permission_identifier.h"

#include <algorithm>

namespace orvik::context {
namespace {

std::string with_prefix(std::string_view prefix, std::string_view command) {
  std::string identifier{prefix};
  identifier += command;
  std::replace(identifier.begin() + static_cast<std::ptrdiff_t>(prefix.size()), identifier.end(), '_', '-');
  return identifier;
}

}  // namespace

std::string allow_identifier(std::string_view command) { return with_prefix("allow-", command); }

std::string deny_identifier(std::string_view command) { return with_prefix("deny-", command); }

void add_command_permissions(Manifest& manifest, std::string_view command) {
  Permission allow{.identifier = allow_identifier(command), .allowed_commands = {std::string{command}}};
  Permission deny{.identifier = deny_identifier(command), .denied_commands = {std::string{command}}};
  // The key is copied before the permission is moved from. emplace leaves an existing entry alone,
  // so of two commands differing only in "_" and "-" the first would win.
  manifest.permissions.emplace(allow.identifier, std::move(allow));
  manifest.permissions.emplace(deny.identifier, std::move(deny));
}

}  // namespace orvik::context
