// The files the application serves under the framework's own scheme: the one stub page.
#pragma once

#include "framework/app/assets.h"

namespace orvik::context {

// One entry, "/index.html", stored brotli-compressed.
[[nodiscard]] fw::Assets make_embedded_assets();

}  // namespace orvik::context
