// The core command set "event": page listeners and emits from pages.
#include <algorithm>

#include "../app/events.h"
#include "../app/window_core.h"
#include "framework/app/args.h"
#include "framework/app/event_set.h"

namespace fw::commands {
namespace {

std::expected<std::string, std::string> event_name(const InvokeRequest& request) {
  auto name = args::required_text(request, "event");
  if (!name) return name;
  if (!detail::is_valid_event_name(*name))
    return std::unexpected(args::invalid_args(
        request, "event", "use letters, digits and \"-\", \"/\", \":\", \"_\""));
  return name;
}

// The page's listeners live with its window core; the event set runs on the GTK thread.
void listen(InvokeRequest&& request) {
  auto window = args::calling_window(request);
  if (!window) return request.responder.reject(window.error());
  auto event = event_name(request);
  if (!event) return request.responder.reject(event.error());
  auto handler = args::required_u64(request, "handler");
  if (!handler) return request.responder.reject(handler.error());
  auto& ids = window->core()->page_listeners[*event];
  if (std::ranges::find(ids, *handler) == ids.end()) ids.push_back(*handler);
  request.responder.resolve(*handler);
}

void unlisten(InvokeRequest&& request) {
  auto window = args::calling_window(request);
  if (!window) return request.responder.reject(window.error());
  auto event = event_name(request);
  if (!event) return request.responder.reject(event.error());
  auto id = args::required_u64(request, "eventId");
  if (!id) return request.responder.reject(id.error());
  auto& listeners = window->core()->page_listeners;
  if (auto it = listeners.find(*event); it != listeners.end()) {
    std::erase(it->second, *id);
    if (it->second.empty()) listeners.erase(it);
  }
  request.responder.resolve(nullptr);
}

Json payload_of(const InvokeRequest& request) {
  const Json* payload = args::optional_value(request, "payload");
  return payload != nullptr ? *payload : Json(nullptr);
}

void emit(InvokeRequest&& request) {
  auto event = event_name(request);
  if (!event) return request.responder.reject(event.error());
  auto sent = request.app.emit(*event, payload_of(request));
  if (!sent) return request.responder.reject(sent.error());
  request.responder.resolve(nullptr);
}

// The target is a window label, or an object with one under "label".
std::expected<std::string, std::string> target_label(const InvokeRequest& request) {
  auto target = args::required_value(request, "target");
  if (!target) return std::unexpected(target.error());
  const Json& value = **target;
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object()) {
    if (auto label = value.find("label"); label != value.end() && label->is_string())
      return label->get<std::string>();
  }
  return std::unexpected(
      args::invalid_args(request, "target", "expected a window label or {\"label\": ...}"));
}

void emit_to(InvokeRequest&& request) {
  auto target = target_label(request);
  if (!target) return request.responder.reject(target.error());
  auto event = event_name(request);
  if (!event) return request.responder.reject(event.error());
  auto sent = request.app.emit_to(*target, *event, payload_of(request));
  if (!sent) return request.responder.reject(sent.error());
  request.responder.resolve(nullptr);
}

}  // namespace

CommandSet event_set() {
  CommandSet set{.name = "event", .commands = {}};
  set.commands.emplace("listen", listen);
  set.commands.emplace("unlisten", unlisten);
  set.commands.emplace("emit", emit);
  set.commands.emplace("emit_to", emit_to);
  return set;
}

}  // namespace fw::commands
