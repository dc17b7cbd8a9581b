// Permission manifests: for each owner of commands, its named permissions and permission sets.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvik::context {

struct Permission {
  std::string identifier;
  std::optional<std::string> description;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  std::optional<std::vector<nlohmann::json>> allowed_scopes;
  std::optional<std::vector<nlohmann::json>> denied_scopes;
  std::optional<std::vector<std::string>> platforms;
  std::optional<std::uint64_t> version;  // positive when present
};

// Members name a permission or set of the same manifest by its bare identifier, and one of
// another manifest as "<manifest key>:<identifier>".
struct PermissionSet {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;
};

struct Manifest {
  std::optional<PermissionSet> default_set;  // what the owner's "default" stands for
  std::map<std::string, Permission, std::less<>> permissions;  // ordered by identifier bytes
  std::map<std::string, PermissionSet, std::less<>> permission_sets;
  std::optional<nlohmann::json> global_scope_schema;
};

// All manifests of the application, ordered by key bytes.
using ManifestMap = std::map<std::string, Manifest, std::less<>>;

}  // namespace orvik::context
