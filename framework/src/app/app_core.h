// The shared state behind App handles. Private to the framework.
#pragma once

#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/app/app.h"
#include "framework/app/app_builder.h"
#include "framework/app/command_set.h"
#include "framework/app/context.h"
#include "framework/app/invoke.h"
#include "main_thread.h"
#include "slice_reader.h"

namespace fw::detail {

struct WindowCore;

struct AppCore : std::enable_shared_from_this<AppCore> {
  Context context;
  std::string invoke_key;
  CommandHandler handler;
  SetupHook setup;
  std::vector<CommandSet> command_sets;  // in registration order
  bool channel_data = false;
  std::string page_api_script;  // the page API with the invoke key in it; empty when off
  std::shared_ptr<MainThread> main = std::make_shared<MainThread>();
  WebKitWebContext* web_context = nullptr;  // the default context; not owned
  SliceReader slices;  // GTK thread: long requests of every window, a slice per turn

  std::mutex windows_mutex;
  std::map<std::string, std::shared_ptr<WindowCore>, std::less<>> windows;
  bool had_window = false;

  std::mutex state_mutex;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states;

  struct NativeListener {
    std::string event;
    EventListener listener;
  };
  std::mutex listeners_mutex;
  std::map<ListenerId, NativeListener> listeners;
  std::atomic<ListenerId> next_listener{1};

  std::mutex channel_mutex;
  std::map<std::uint64_t, Json> channel_data_entries;
  std::atomic<std::uint64_t> next_channel_id{1};

  std::atomic<int> exit_code{0};
  std::atomic<bool> exiting{false};

  [[nodiscard]] const CommandSet* find_set(std::string_view name) const noexcept {
    for (const CommandSet& set : command_sets)
      if (set.name == name) return &set;
    return nullptr;
  }
  [[nodiscard]] std::shared_ptr<WindowCore> find_window(std::string_view label);
  [[nodiscard]] std::vector<std::shared_ptr<WindowCore>> all_windows();
};

}  // namespace fw::detail
