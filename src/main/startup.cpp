/*
 * Runs the start-up sequence: it repairs the standard streams, collects the arguments, and then
 * either finishes in a command-line mode or builds the app and enters its event loop. The stream
 * state found at the beginning is carried along for the mode's output.
 */
#include "startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "context/embedded_assets.h"
#include "context_thread.h"
#include "dispatch_command.h"
#include "fatal.h"
#include "framework/app/app_builder.h"
#include "framework/app/event_set.h"
#include "framework/commands/core_sets.h"
#include "locale_choice.h"
#include "process_arguments.h"
#include "setup_app.h"
#include "signin_modes.h"
#include "standard_streams.h"
#include "start_address.h"
#include "webkit_environment.h"

namespace orvik::shell {
namespace {

[[noreturn]] void run_failed(const std::string& description) {
  fatal("error while running orvik desktop shell: " + description);
}

// No tray set: the access table still permits the tray's commands, and a page that calls one
// is told that the plugin was not found.
void register_core_sets(fw::AppBuilder& builder) {
  builder.command_set(fw::commands::path_set())
      .command_set(fw::commands::event_set())
      .command_set(fw::commands::window_set())
      .command_set(fw::commands::webview_set())
      .command_set(fw::commands::app_set())
      .command_set(fw::commands::resources_set())
      .command_set(fw::commands::image_set())
      .command_set(fw::commands::menu_set())
      .channel_data_handler();
}

}  // namespace

void run_shell(int argc, char** argv) {
  // Must stay first: any descriptor opened earlier could land on a closed standard stream's
  // number.
  const ClosedStreams closed = keep_standard_streams_open();
  const auto args = collect_arguments(argc, argv);
  // A mode exits here, before the WebKit environment, the context or a window is touched.
  if (const auto mode = signin_mode_of(args)) std::exit(run_signin_mode(*mode, closed));

  // Has to precede build_context_on_own_thread, since setenv is not safe while another thread may
  // read the environment.
  apply_webkit_environment_defaults();
  std::string start_address = choose_start_address(args);
  std::string title = window_title_for_locale();

  fw::AppBuilder builder;
  builder.invoke_handler(&dispatch_command)
      .setup(make_setup_hook(std::move(title), std::move(start_address)));
  fw::Context context = build_context_on_own_thread(orvik::context::make_embedded_assets());
  register_core_sets(builder);

  auto app = std::move(builder).build(std::move(context));
  if (!app) run_failed(app.error());
  std::move(*app).run();
}

}  // namespace orvik::shell
