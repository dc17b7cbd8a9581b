#include "framework/app/args.h"
#include "framework/commands/core_sets.h"
#include "set_support.h"

namespace fw::commands {
namespace {

support::Result close(const InvokeRequest& request) {
  auto rid = args::required_u64(request, "rid");
  if (!rid) return std::unexpected(rid.error());
  auto resources = support::page_resources(request);
  if (!resources) return std::unexpected(resources.error());
  if (!resources->table->close(resources->owner, *rid)) {
    return std::unexpected("resource id " + std::to_string(*rid) + " is invalid");
  }
  return Json(nullptr);
}

}  // namespace

CommandSet resources_set() {
  CommandSet set{.name = "resources", .commands = {}};
  set.commands.emplace("close", support::inline_command<close>);
  return set;
}

}  // namespace fw::commands
