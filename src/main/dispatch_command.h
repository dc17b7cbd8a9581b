// The one entry through which a page's command reaches the shell's own code.
#pragma once

#include "framework/app/invoke.h"

namespace orvik::shell {

// True when the name is an own command (whether it then succeeds or fails): inline commands
// have answered by the time it returns, task commands answer later from the async runtime.
// False leaves the request untouched, for the framework's "not found" answer.
[[nodiscard]] bool dispatch_command(fw::InvokeRequest&& request);

}  // namespace orvik::shell
