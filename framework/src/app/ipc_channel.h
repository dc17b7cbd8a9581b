// The page-to-native channel: one script message handler with reply per web view.
#pragma once

#include <webkit2/webkit2.h>

#include "window_core.h"

namespace fw::detail {

// Registers the handler on the window's content manager and connects it to the window.
[[nodiscard]] bool connect_channel(WindowCore& window);
void disconnect_channel(WindowCore& window);

}  // namespace fw::detail
