// A fault the shell cannot go on from: its message on standard error, then an abort.
#pragma once

#include <string_view>

namespace orvik::shell {

[[noreturn]] void fatal(std::string_view message) noexcept;

}  // namespace orvik::shell
