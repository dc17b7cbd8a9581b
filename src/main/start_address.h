// The main window's start address, decided once at start.
#pragma once

#include <span>
#include <string>

namespace orvik::shell {

// PANEL_START_ADDRESS, unless the first argument after the program name parses as an address
// with the scheme https on the same host; then that argument, byte for byte. A refused argument
// is ignored silently.
[[nodiscard]] std::string choose_start_address(std::span<const std::string> args);

}  // namespace orvik::shell
