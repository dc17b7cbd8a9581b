// The core command set "event": listen, unlisten, emit, emit_to.
#pragma once

#include "framework/app/command_set.h"

namespace fw::commands {

[[nodiscard]] CommandSet event_set();

}  // namespace fw::commands
