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

}  // namespace orvik::test_tools
