#include <chrono>
#include <cstdlib>
#include <thread>

#include "update_commands.h"

namespace orvik::shell {

void exit_after_installer_launch(fw::App app) {
  // Long enough for the page to get its answer, short enough that the installer does not find
  // the shell still holding its files.
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  if (app.exit(0)) return;
  app.run_pre_exit_cleanup();
  std::_Exit(0);
}

}  // namespace orvik::shell
