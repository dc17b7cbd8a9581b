// Routes an admitted request to a core command set, the channel-data command or the app's
// command handler, and answers what none of them takes.
#pragma once

#include "app_core.h"
#include "framework/app/invoke.h"

namespace fw::detail {

void route_request(AppCore& app, InvokeRequest&& request);

}  // namespace fw::detail
