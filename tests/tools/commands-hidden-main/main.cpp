// commands-hidden-main START_ADDRESS
//
// Builds the app with the shell's command dispatcher and one window labelled "main" on
// START_ADDRESS that starts hidden (the shell's own main window is shown at once, so only here
// can a page's gate command be seen to show it). Prints "hidden" once the window is built and
// "shown" when it first becomes visible.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "../support/run_shell_app.h"

namespace {

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void report_when_shown(fw::Window window) {
  for (;;) {
    const auto visible = window.is_visible();
    if (!visible) return;
    if (*visible) return say("shown");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::expected<void, std::string> setup(fw::App& app, const std::string& start_address) {
  auto window = orvik::test_tools::build_main_window(app, start_address, "commands-hidden-main", false);
  if (!window) return std::unexpected(window.error());
  say("hidden");
  std::thread(report_when_shown, *window).detach();
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  return orvik::test_tools::run_shell_app_at(argc, argv, setup);
}
