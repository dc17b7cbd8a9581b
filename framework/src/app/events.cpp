/*
 * Carries a named event to page listeners, as a script run in their web view, and to native
 * listeners, as direct calls. emit_event checks the name, packs the delivery into one closure, and
 * runs it at once on the GTK thread or posts it there. Pages are served before native listeners.
 * Window state is read without a lock here, so delivery has to stay on that thread.
 */
#include "events.h"

#include "window_core.h"

namespace fw::detail {
namespace {

// For event "saved", payload {"id":7} and ids 1 and 2, the call reads
// __NATIVE_EVENT__("saved",{"id":7},[1,2]). The && in front makes the script do nothing in a page
// that lacks the function.
std::string dispatch_script(std::string_view event, const Json& payload,
                            const std::vector<std::uint64_t>& ids) {
  std::string script = "window.";
  script.append(kPageEventDispatch);
  script.append("&&window.");
  script.append(kPageEventDispatch);
  script.append("(");
  script.append(dump_json(Json(std::string(event))));
  script.append(",");
  script.append(dump_json(payload));
  script.append(",");
  script.append(dump_json(Json(ids)));
  script.append(");");
  return script;
}

void deliver_to_page(WindowCore& window, std::string_view event, const Json& payload) {
  if (!window.alive || window.webview == nullptr) return;
  const auto it = window.page_listeners.find(event);
  // Without listeners no script is built or run.
  if (it == window.page_listeners.end() || it->second.empty()) return;
  const std::string script = dispatch_script(event, payload, it->second);
  webkit_web_view_evaluate_javascript(window.webview, script.data(),
                                      static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void deliver_to_native(AppCore& app, std::string_view event, const Json& payload) {
  std::vector<EventListener> matching;
  {
    // Listeners are copied under the lock and called after it is released, so one may add or
    // remove listeners without deadlock. One removed in the meantime can still hear this event.
    std::scoped_lock lock(app.listeners_mutex);
    for (const auto& [id, entry] : app.listeners)
      if (entry.event == event) matching.push_back(entry.listener);
  }
  for (const EventListener& listener : matching) {
    try {
      listener(payload);
    } catch (...) {
      // A listener's failure is its own; the others still hear the event.
    }
  }
}

}  // namespace

bool is_valid_event_name(std::string_view name) noexcept {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '/' || c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::expected<void, std::string> emit_event(const std::shared_ptr<AppCore>& app,
                                            std::optional<std::string> target, std::string event,
                                            Json payload) {
  if (!is_valid_event_name(event))
    return std::unexpected("invalid event name `" + event +
                           "`: use letters, digits and \"-\", \"/\", \":\", \"_\"");
  // The closure owns the event data and shares ownership of the app, so it stays valid if it runs
  // after the caller has returned.
  auto deliver = [app, target = std::move(target), event = std::move(event),
                  payload = std::move(payload)] {
    if (target) {
      // An unknown label is not an error: no page hears the event, but native listeners still do.
      if (auto window = app->find_window(*target)) deliver_to_page(*window, event, payload);
    } else {
      for (const auto& window : app->all_windows()) deliver_to_page(*window, event, payload);
    }
    deliver_to_native(*app, event, payload);
  };
  if (app->main->is_current()) {
    deliver();
    return {};
  }
  // From another thread, success means the delivery was posted, not that listeners have run.
  return app->main->post(std::move(deliver));
}

}  // namespace fw::detail
