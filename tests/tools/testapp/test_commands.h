// The test application's own commands (see main.cpp for the list).
#pragma once

#include "framework/app/invoke.h"

namespace testapp {

[[nodiscard]] bool handle_command(fw::InvokeRequest&& request);

}  // namespace testapp
