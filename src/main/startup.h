// The program's start: the command-line modes, the WebKit defaults, the start address and
// title, the context, and the framework's event loop, in that order.
#pragma once

namespace orvik::shell {

// Never returns: the process ends through a command-line mode, the framework's exit or a fatal
// error.
[[noreturn]] void run_shell(int argc, char** argv);

}  // namespace orvik::shell
