#include "framework/app/app_builder.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <unistd.h>

#include "app_core.h"
#include "asset_protocol.h"
#include "invoke_key.h"
#include "page_api_script.h"

namespace fw {

struct AppBuilder::Parts {
  std::string invoke_key;
  CommandHandler handler;
  SetupHook setup;
  std::vector<CommandSet> command_sets;
  bool channel_data = false;
};

namespace {

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

void run_setup(const std::shared_ptr<detail::AppCore>& core) {
  if (!core->setup) return;
  App app(core);
  std::expected<void, std::string> result;
  try {
    result = core->setup(app);
  } catch (const std::exception& error) {
    result = std::unexpected(std::string(error.what()));
  } catch (...) {
    result = std::unexpected(std::string("unknown error"));
  }
  core->setup = nullptr;
  if (!result) fatal("Failed to setup app: " + result.error());
}

}  // namespace

AppBuilder::AppBuilder() : parts_(std::make_unique<Parts>()) {
  auto key = detail::draw_invoke_key();
  if (!key) fatal("failed to draw the invoke key: " + key.error());
  parts_->invoke_key = std::move(*key);
}

AppBuilder::AppBuilder(AppBuilder&&) noexcept = default;
AppBuilder& AppBuilder::operator=(AppBuilder&&) noexcept = default;
AppBuilder::~AppBuilder() = default;

AppBuilder& AppBuilder::invoke_handler(CommandHandler handler) {
  parts_->handler = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  parts_->setup = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::command_set(CommandSet set) {
  parts_->command_sets.push_back(std::move(set));
  return *this;
}

AppBuilder& AppBuilder::channel_data_handler() {
  parts_->channel_data = true;
  return *this;
}

std::expected<RunnableApp, std::string> AppBuilder::build(Context context) && {
  std::set<std::string, std::less<>> names;
  for (const CommandSet& set : parts_->command_sets) {
    if (set.name.empty()) return std::unexpected(std::string("a command set has no name"));
    if (!names.insert(set.name).second)
      return std::unexpected("command set `" + set.name + "` is registered twice");
  }
  if (!gtk_init_check(nullptr, nullptr))
    return std::unexpected(std::string("failed to initialise GTK: no display available"));

  auto core = std::make_shared<detail::AppCore>();
  core->context = std::move(context);
  core->invoke_key = std::move(parts_->invoke_key);
  core->handler = std::move(parts_->handler);
  core->setup = std::move(parts_->setup);
  core->command_sets = std::move(parts_->command_sets);
  core->channel_data = parts_->channel_data;
  core->main->bind_current_thread();
  core->web_context = webkit_web_context_get_default();
  detail::register_asset_scheme(core->web_context);
  if (core->context.config.page_api) core->page_api_script = detail::page_api_script(core->invoke_key);
  return RunnableApp(std::move(core));
}

void RunnableApp::run() && {
  auto core = std::move(core_);
  if (!core->main->is_current()) fatal("the app must run on the thread that built it");
  // Queued work runs once the loop is up, so the setup hook sees a running loop.
  auto queued = core->main->post([core] { run_setup(core); });
  if (!queued) fatal("Failed to setup app: " + queued.error());
  gtk_main();
  core->main->mark_gone();
  App(core).run_pre_exit_cleanup();
  const int code = core->exit_code.load();
  std::fflush(nullptr);
  // Worker threads may still be inside their tasks; static destructors must not race them.
  std::_Exit(code);
}

}  // namespace fw
