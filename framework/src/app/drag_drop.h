// The framework's file drag-and-drop handling of a web view (WindowOptions::drag_drop).
#pragma once

#include "window_core.h"

namespace fw::detail {

void connect_drag_drop(WindowCore& window);

}  // namespace fw::detail
