#include "../app/events.h"
#include "app_listeners.h"
#include "framework/app/args.h"
#include "framework/commands/core_sets.h"
#include "set_support.h"

namespace fw::commands {
namespace {

using support::inline_command;
using support::Result;

std::expected<std::string, std::string> event_argument(const InvokeRequest& request) {
  auto event = args::required_text(request, "event");
  if (!event) return event;
  // The framework's event names, so that a listener can always be matched.
  if (!detail::is_valid_event_name(*event)) {
    return std::unexpected(args::invalid_args(
        request, "event", "event names hold only letters, digits and \"-\", \"/\", \":\", \"_\""));
  }
  return event;
}

Result register_listener(const InvokeRequest& request) {
  auto event = event_argument(request);
  if (!event) return std::unexpected(event.error());
  return Json(support::shared_state<AppListeners>(request.app)->add(std::move(*event)));
}

Result remove_listener(const InvokeRequest& request) {
  auto event = event_argument(request);
  if (!event) return std::unexpected(event.error());
  auto id = args::required_u64(request, "id");
  if (!id) return std::unexpected(id.error());
  if (!support::shared_state<AppListeners>(request.app)->remove(*event, *id)) {
    return std::unexpected("no listener " + std::to_string(*id) + " for the event " + *event);
  }
  return Json(nullptr);
}

Result name(const InvokeRequest& request) { return Json(request.app.context().package.name); }
Result version(const InvokeRequest& request) {
  return Json(request.app.context().package.version.to_string());
}
Result identifier(const InvokeRequest& request) {
  return Json(request.app.context().config.identifier);
}
Result framework_version(const InvokeRequest&) { return Json(std::string(kFrameworkVersion)); }
// The app runs from a plain installed tree, not from a package format that it could report.
Result bundle_type(const InvokeRequest&) { return Json(nullptr); }
Result supports_multiple_windows(const InvokeRequest&) { return Json(true); }

}  // namespace

CommandSet app_set() {
  CommandSet set{.name = "app", .commands = {}};
  set.commands.emplace("version", inline_command<version>);
  set.commands.emplace("name", inline_command<name>);
  set.commands.emplace("framework_version", inline_command<framework_version>);
  set.commands.emplace("identifier", inline_command<identifier>);
  set.commands.emplace("bundle_type", inline_command<bundle_type>);
  set.commands.emplace("register_listener", inline_command<register_listener>);
  set.commands.emplace("remove_listener", inline_command<remove_listener>);
  set.commands.emplace("supports_multiple_windows", inline_command<supports_multiple_windows>);
  return set;
}

}  // namespace fw::commands
