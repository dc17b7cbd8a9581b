// The handle to a running app: context, events, windows, managed state, exit.
//
// `App` is a cheap, copyable, thread-safe handle; every member may be called from any thread.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/app/context.h"
#include "framework/app/json.h"
#include "framework/app/window.h"

namespace fw {

namespace detail {
struct AppCore;
}  // namespace detail

using ListenerId = std::uint64_t;
// Called on the GTK thread with the event's payload.
using EventListener = std::function<void(const Json& payload)>;

class App {
 public:
  explicit App(std::shared_ptr<detail::AppCore> core) noexcept : core_(std::move(core)) {}

  [[nodiscard]] const Context& context() const noexcept;

  // Sends an event to every web view of the app that listens for it, and to the native
  // listeners. Event names are letters, digits and "-", "/", ":", "_".
  [[nodiscard]] std::expected<void, std::string> emit(std::string_view event, Json payload) const;
  // Only to the web view of the window `label` (native listeners hear it too).
  [[nodiscard]] std::expected<void, std::string> emit_to(std::string_view label,
                                                         std::string_view event,
                                                         Json payload) const;
  ListenerId listen(std::string event, EventListener listener) const;
  void unlisten(ListenerId id) const;

  // Asks the event loop to end with `code`; the process then runs the pre-exit cleanup and
  // exits with it. Fails when the loop has already ended and can no longer take the request.
  [[nodiscard]] std::expected<void, std::string> exit(int code) const;
  // Closes the windows (on the GTK thread, when the loop still runs) and flushes the standard
  // streams. Safe to call more than once and from any thread.
  void run_pre_exit_cleanup() const;

  // Managed state, one value per type. Returns false (and keeps the old value) when a value of
  // that type is already managed.
  template <class T>
  bool manage(std::shared_ptr<T> value) const {
    return manage_any(std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(value)));
  }
  // The managed value of type T, or nullptr when none is managed.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> state() const {
    return std::static_pointer_cast<T>(state_any(std::type_index(typeid(T))));
  }

  [[nodiscard]] std::optional<Window> get_window(std::string_view label) const;
  [[nodiscard]] std::vector<Window> windows() const;
  // Creates a window; labels are unique per app (a duplicate or malformed label is an error).
  [[nodiscard]] std::expected<Window, std::string> build_window(WindowOptions options) const;

  // Runs `fn` on the GTK thread: inline there, posted (not awaited) from other threads.
  [[nodiscard]] std::expected<void, std::string> run_on_main_thread(std::function<void()> fn) const;
  [[nodiscard]] bool is_main_thread() const noexcept;

  // Keeps `value` until a page fetches it once with the channel-data command; returns its id.
  std::uint64_t put_channel_data(Json value) const;

  [[nodiscard]] const std::shared_ptr<detail::AppCore>& core() const noexcept { return core_; }

 private:
  bool manage_any(std::type_index type, std::shared_ptr<void> value) const;
  [[nodiscard]] std::shared_ptr<void> state_any(std::type_index type) const;

  std::shared_ptr<detail::AppCore> core_;
};

}  // namespace fw
