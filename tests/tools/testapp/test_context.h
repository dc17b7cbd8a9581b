// The test application's context: its embedded pages and its access table.
#pragma once

#include "framework/app/context.h"

namespace testapp {

// Every test command, the event set's commands and a few names nobody answers are allowed for
// the window label `main`, on the app's own pages and on https://127.0.0.1 (default port).
[[nodiscard]] fw::Context make_context();

}  // namespace testapp
