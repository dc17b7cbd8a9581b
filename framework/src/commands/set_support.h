// What the core command sets share: answering, finding the target window, state made on demand.
#pragma once

#include <exception>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/app/app.h"
#include "framework/app/invoke.h"
#include "framework/app/json.h"
#include "framework/app/window.h"
#include "resource_table.h"

namespace fw::commands::support {

template <class T>
void answer(const InvokeRequest& request, std::expected<T, std::string> result) {
  if (result) {
    request.responder.resolve(Json(std::move(*result)));
  } else {
    request.responder.reject(std::move(result.error()));
  }
}

using Result = std::expected<Json, std::string>;

// A command answered by the value or error its body returns, on the thread that calls it.
template <Result (*Body)(const InvokeRequest&)>
void inline_command(InvokeRequest&& request) {
  try {
    answer(request, Body(request));
  } catch (const std::exception& error) {
    request.responder.reject(error.what());
  }
}

// The window named by the optional argument `label`, else the calling window.
[[nodiscard]] std::expected<Window, std::string> target_window(const InvokeRequest& request);

// A required array of strings under `key`.
[[nodiscard]] std::expected<std::vector<std::string>, std::string> text_list(
    const InvokeRequest& request, std::string_view key);

// The app's managed value of type T, made (default-constructed) by the first caller.
template <class T>
[[nodiscard]] std::shared_ptr<T> shared_state(const App& app) {
  if (auto existing = app.state<T>()) return existing;
  static_cast<void>(app.manage(std::make_shared<T>()));  // a racing caller's value wins alike
  return app.state<T>();
}

// The app's resources as the calling web view sees them: the table and that web view as the
// owner. The first use by a web view arranges for its resources to be released when it
// commits a new document and when it is destroyed.
struct PageResources {
  std::shared_ptr<ResourceTable> table;
  ResourceTable::Owner owner = nullptr;
};
[[nodiscard]] std::expected<PageResources, std::string> page_resources(const InvokeRequest& request);

[[nodiscard]] Json to_json(const PhysicalSize& size);
[[nodiscard]] Json to_json(const PhysicalPosition& position);
[[nodiscard]] Json to_json(const MonitorInfo& monitor);

}  // namespace fw::commands::support
