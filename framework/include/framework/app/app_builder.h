// Builds an app from its context, its command handler, core command sets and setup hook.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/app.h"
#include "framework/app/command_set.h"
#include "framework/app/context.h"
#include "framework/app/invoke.h"

namespace fw {

// Runs once on the GTK thread when the event loop has started, before any window exists.
// An error is fatal: "Failed to setup app: " + the error on standard error, then abort.
using SetupHook = std::function<std::expected<void, std::string>(App&)>;

class RunnableApp {
 public:
  explicit RunnableApp(std::shared_ptr<detail::AppCore> core) noexcept : core_(std::move(core)) {}
  [[nodiscard]] App handle() const noexcept { return App(core_); }
  // Runs the GTK event loop on the calling thread; when it ends, runs the pre-exit cleanup and
  // ends the process with the loop's exit code (0 when the last window was closed).
  [[noreturn]] void run() &&;

 private:
  std::shared_ptr<detail::AppCore> core_;
};

class AppBuilder {
 public:
  // Draws the per-run invoke key from the operating system's random source; a failure is fatal.
  AppBuilder();
  AppBuilder(AppBuilder&&) noexcept;
  AppBuilder& operator=(AppBuilder&&) noexcept;
  ~AppBuilder();

  AppBuilder& invoke_handler(CommandHandler handler);
  AppBuilder& setup(SetupHook hook);
  // Core command sets, by name, kept in the order registered; a name given twice fails build().
  AppBuilder& command_set(CommandSet set);
  // Registers the framework's channel-data fetch command (see App::put_channel_data).
  AppBuilder& channel_data_handler();

  // Initialises GTK and WebKit and makes the app. Call on the thread that will run it.
  [[nodiscard]] std::expected<RunnableApp, std::string> build(Context context) &&;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace fw
