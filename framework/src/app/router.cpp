#include "router.h"

#include "framework/app/args.h"
#include "framework/app/page_api.h"

namespace fw::detail {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

std::string not_found(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

void fetch_channel_data(AppCore& app, InvokeRequest&& request) {
  auto id = args::required_u64(request, "id");
  if (!id) return request.responder.reject(id.error());
  std::optional<Json> value;
  {
    std::scoped_lock lock(app.channel_mutex);
    if (auto it = app.channel_data_entries.find(*id); it != app.channel_data_entries.end()) {
      value = std::move(it->second);
      app.channel_data_entries.erase(it);
    }
  }
  if (!value) return request.responder.reject("channel data " + std::to_string(*id) + " not found");
  request.responder.resolve(std::move(*value));
}

void route_to_set(AppCore& app, std::string_view target, InvokeRequest&& request) {
  const auto bar = target.find('|');
  const std::string_view set_name = target.substr(0, bar);
  const std::string_view command =
      bar == std::string_view::npos ? std::string_view() : target.substr(bar + 1);
  const CommandSet* set = app.find_set(set_name);
  if (set == nullptr)
    return request.responder.reject("plugin " + std::string(set_name) + " not found");
  const auto it = set->commands.find(command);
  if (it == set->commands.end()) return request.responder.reject(not_found(command));
  it->second(std::move(request));
}

}  // namespace

void route_request(AppCore& app, InvokeRequest&& request) {
  // Kept so that a request nobody takes is still answered; copies share one answer.
  const Responder responder = request.responder;
  try {
    if (app.channel_data && request.command == page_api::kChannelDataCommand)
      return fetch_channel_data(app, std::move(request));
    if (std::string_view(request.command).starts_with(kPluginPrefix)) {
      const std::string target = request.command.substr(kPluginPrefix.size());
      return route_to_set(app, target, std::move(request));
    }
    const std::string command = request.command;
    if (!app.handler || !app.handler(std::move(request))) responder.reject(not_found(command));
  } catch (const std::exception& error) {
    responder.reject("command failed: " + std::string(error.what()));
  } catch (...) {
    responder.reject(std::string("command failed"));
  }
}

}  // namespace fw::detail
