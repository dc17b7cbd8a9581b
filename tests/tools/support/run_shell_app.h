// The common end of the test programs that run the shell's real dispatcher and context with a
// setup hook of their own instead of the shell's.
#pragma once

#include <cstdio>
#include <expected>
#include <functional>
#include <string>
#include <utility>

#include "context/build_app_context.h"
#include "context/embedded_assets.h"
#include "framework/app/app_builder.h"
#include "framework/url/url.h"
#include "main/commands/own_main_page.h"
#include "main/dispatch_command.h"

namespace orvik::test_tools {

using SetupHook = std::function<std::expected<void, std::string>(fw::App&)>;

// Builds the app with the shell's dispatcher, the application context and `setup`, and runs it;
// returns 1 only when the app cannot be built.
inline int run_shell_app(SetupHook setup) {
  fw::AppBuilder builder;
  builder.invoke_handler(&orvik::shell::dispatch_command).setup(std::move(setup));
  auto app = std::move(builder).build(
      orvik::context::build_app_context(orvik::context::make_embedded_assets()));
  if (!app) {
    std::fprintf(stderr, "%s\n", app.error().c_str());
    return 1;
  }
  std::move(*app).run();
}

using StartHook = std::function<std::expected<void, std::string>(fw::App&, const std::string&)>;

// The main() of a test program whose one argument is the start address of its main window.
inline int run_shell_app_at(int argc, char** argv, StartHook setup) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s START_ADDRESS\n", argv[0]);
    return 2;
  }
  return run_shell_app([setup = std::move(setup), start_address = std::string(argv[1])](
                           fw::App& app) { return setup(app, start_address); });
}

// A window labelled `main` on `start_address`, with the framework's defaults otherwise, that
// stands in for the shell's main window (its pages can be the own main page).
inline std::expected<fw::Window, std::string> build_main_window(fw::App& app,
                                                               const std::string& start_address,
                                                               std::string title, bool visible) {
  auto address = fw::url::Url::parse(start_address);
  if (!address) return std::unexpected(std::string("the start address does not parse"));
  fw::WindowOptions options;
  options.label = "main";
  options.address = std::move(*address);
  options.title = std::move(title);
  options.visible = visible;
  auto window = app.build_window(std::move(options));
  if (window) orvik::shell::remember_main_window(app, *window);
  return window;
}

}  // namespace orvik::test_tools
