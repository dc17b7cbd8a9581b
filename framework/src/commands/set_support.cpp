#include "set_support.h"

#include "framework/app/args.h"

namespace fw::commands::support {
namespace {

struct Watch {
  std::weak_ptr<ResourceTable> table;
  ResourceTable::Owner owner;
};

void free_watch(gpointer data, GClosure*) { delete static_cast<Watch*>(data); }

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const auto* watch = static_cast<const Watch*>(data);
  if (auto table = watch->table.lock()) table->release(watch->owner);
}

void on_destroy(GtkWidget*, gpointer data) {
  const auto* watch = static_cast<const Watch*>(data);
  if (auto table = watch->table.lock()) table->forget(watch->owner);
}

void release_with(WebKitWebView* view, const Watch& watch) {
  g_signal_connect_data(view, "load-changed", G_CALLBACK(on_load_changed), new Watch(watch),
                        free_watch, GConnectFlags{});
  g_signal_connect_data(view, "destroy", G_CALLBACK(on_destroy), new Watch(watch), free_watch,
                        GConnectFlags{});
}

}  // namespace

std::expected<PageResources, std::string> page_resources(const InvokeRequest& request) {
  auto window = args::calling_window(request);
  if (!window) return std::unexpected(window.error());
  PageResources resources{shared_state<ResourceTable>(request.app), window->core().get()};
  if (resources.table->watch(resources.owner)) {
    const Watch watch{resources.table, resources.owner};
    auto watched = window->with_webview([&watch](WebKitWebView* view) { release_with(view, watch); });
    if (!watched) {
      resources.table->forget(resources.owner);
      return std::unexpected(watched.error());
    }
  }
  return resources;
}

std::expected<Window, std::string> target_window(const InvokeRequest& request) {
  auto label = args::optional_text(request, "label");
  if (!label) return std::unexpected(label.error());
  if (!*label) return args::calling_window(request);
  if (auto window = request.app.get_window(**label)) return *window;
  return std::unexpected("window not found: " + **label);
}

std::expected<std::vector<std::string>, std::string> text_list(const InvokeRequest& request,
                                                               std::string_view key) {
  auto value = args::required_value(request, key);
  if (!value) return std::unexpected(value.error());
  const Json& list = **value;
  auto wrong = [&] {
    return std::unexpected(args::invalid_args(
        request, key, "invalid type: " + std::string(json_kind(list)) + ", expected a sequence of strings"));
  };
  if (!list.is_array()) return wrong();
  std::vector<std::string> texts;
  texts.reserve(list.size());
  for (const Json& item : list) {
    if (!item.is_string()) {
      return std::unexpected(args::invalid_args(
          request, key, "invalid type: " + std::string(json_kind(item)) + ", expected a string"));
    }
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

Json to_json(const PhysicalSize& size) {
  return Json{{"width", size.width}, {"height", size.height}};
}

Json to_json(const PhysicalPosition& position) {
  return Json{{"x", position.x}, {"y", position.y}};
}

Json to_json(const MonitorInfo& monitor) {
  return Json{
      {"name", monitor.name},
      {"position", to_json(monitor.position)},
      {"size", to_json(monitor.size)},
      {"workArea",
       Json{{"position", to_json(monitor.work_area_position)},
            {"size", to_json(monitor.work_area_size)}}},
      {"scaleFactor", monitor.scale_factor},
  };
}

}  // namespace fw::commands::support
