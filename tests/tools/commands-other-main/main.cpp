// commands-other-main START_ADDRESS
//
// Builds the app with the shell's command dispatcher and one window labelled "main" on
// START_ADDRESS that is not the main window the shell builds at start: a page in it must not
// count as the application's own page.
#include <string>

#include "../support/run_shell_app.h"

namespace {

std::expected<void, std::string> setup(fw::App& app, const std::string& start_address) {
  auto address = fw::url::Url::parse(start_address);
  if (!address) return std::unexpected(std::string("the start address does not parse"));
  fw::WindowOptions options;
  options.label = "main";
  options.address = std::move(*address);
  options.title = "commands-other-main";
  auto window = app.build_window(std::move(options));
  if (!window) return std::unexpected(window.error());
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  return orvik::test_tools::run_shell_app_at(argc, argv, setup);
}
