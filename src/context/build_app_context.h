// The application context: made once per run, on the context thread, before the framework starts.
#pragma once

#include "framework/app/context.h"

namespace orvik::context {

// Takes the embedded asset table from the caller. Everything else is fixed data built here;
// a failure in it is a fault of the program: its text goes to standard error and the process
// aborts.
[[nodiscard]] fw::Context build_app_context(fw::Assets assets);

}  // namespace orvik::context
