// The App handle's members.
#include "framework/app/app.h"

#include <cstdio>

#include "app_core.h"
#include "events.h"
#include "window_builder.h"
#include "window_core.h"

namespace fw {

namespace detail {

std::shared_ptr<WindowCore> AppCore::find_window(std::string_view label) {
  std::scoped_lock lock(windows_mutex);
  const auto it = windows.find(label);
  return it == windows.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<WindowCore>> AppCore::all_windows() {
  std::scoped_lock lock(windows_mutex);
  std::vector<std::shared_ptr<WindowCore>> all;
  all.reserve(windows.size());
  for (const auto& [label, window] : windows) all.push_back(window);
  return all;
}

}  // namespace detail

const Context& App::context() const noexcept { return core_->context; }

std::expected<void, std::string> App::emit(std::string_view event, Json payload) const {
  return detail::emit_event(core_, std::nullopt, std::string(event), std::move(payload));
}

std::expected<void, std::string> App::emit_to(std::string_view label, std::string_view event,
                                              Json payload) const {
  return detail::emit_event(core_, std::string(label), std::string(event), std::move(payload));
}

ListenerId App::listen(std::string event, EventListener listener) const {
  const ListenerId id = core_->next_listener.fetch_add(1);
  std::scoped_lock lock(core_->listeners_mutex);
  core_->listeners.emplace(id, detail::AppCore::NativeListener{std::move(event), std::move(listener)});
  return id;
}

void App::unlisten(ListenerId id) const {
  std::scoped_lock lock(core_->listeners_mutex);
  core_->listeners.erase(id);
}

std::expected<void, std::string> App::exit(int code) const {
  return core_->main->post([core = core_, code] {
    core->exit_code = code;
    core->exiting = true;
    gtk_main_quit();
  });
}

void App::run_pre_exit_cleanup() const {
  auto close_windows = [core = core_] {
    core->exiting = true;
    for (const auto& window : core->all_windows())
      if (window->alive && window->window != nullptr) gtk_widget_destroy(GTK_WIDGET(window->window));
  };
  if (core_->main->is_current()) {
    close_windows();
  } else if (!core_->main->gone()) {
    static_cast<void>(core_->main->post(close_windows));
  }
  std::fflush(stdout);
  std::fflush(stderr);
}

bool App::manage_any(std::type_index type, std::shared_ptr<void> value) const {
  std::scoped_lock lock(core_->state_mutex);
  return core_->states.emplace(type, std::move(value)).second;
}

std::shared_ptr<void> App::state_any(std::type_index type) const {
  std::scoped_lock lock(core_->state_mutex);
  const auto it = core_->states.find(type);
  return it == core_->states.end() ? nullptr : it->second;
}

std::optional<Window> App::get_window(std::string_view label) const {
  if (auto window = core_->find_window(label)) return Window(std::move(window));
  return std::nullopt;
}

std::vector<Window> App::windows() const {
  std::vector<Window> all;
  for (auto& window : core_->all_windows()) all.emplace_back(std::move(window));
  return all;
}

std::expected<Window, std::string> App::build_window(WindowOptions options) const {
  return core_->main->call<Window>([core = core_, options = std::move(options)]() mutable {
    return detail::create_window(core, std::move(options));
  });
}

std::expected<void, std::string> App::run_on_main_thread(std::function<void()> fn) const {
  if (core_->main->is_current()) {
    try {
      fn();
    } catch (...) {
      // Same contract as posted work: the function reports its own errors.
    }
    return {};
  }
  return core_->main->post(std::move(fn));
}

bool App::is_main_thread() const noexcept { return core_->main->is_current(); }

std::uint64_t App::put_channel_data(Json value) const {
  const std::uint64_t id = core_->next_channel_id.fetch_add(1);
  std::scoped_lock lock(core_->channel_mutex);
  core_->channel_data_entries.emplace(id, std::move(value));
  return id;
}

}  // namespace fw
