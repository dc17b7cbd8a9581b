// The two command-line modes that report or clear the shared sign-in without a window.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "standard_streams.h"

namespace orvik::shell {

enum class SigninMode : std::uint8_t { state, sign_out };

// --orvik-signin-state wins over --orvik-signout; either counts only as a whole argument, in
// any position (the program name included). Absent: start normally.
[[nodiscard]] std::optional<SigninMode> signin_mode_of(std::span<const std::string> args);

// Runs the mode: one line on standard output (or, for a failed sign-out, standard error) and
// the exit code, 0 or 2. A line that cannot be written is fatal, and so is one whose stream is
// among `closed` (closed when the process started).
[[nodiscard]] int run_signin_mode(SigninMode mode, ClosedStreams closed);

}  // namespace orvik::shell
