// A core command set: commands that pages invoke as "plugin:NAME|COMMAND".
#pragma once

#include <functional>
#include <map>
#include <string>

#include "framework/app/invoke.h"

namespace fw {

struct CommandSet {
  std::string name;  // "window" for "plugin:window|..."
  // Each command answers through request.responder (now or later, from any thread).
  std::map<std::string, std::function<void(InvokeRequest&&)>, std::less<>> commands;
};

}  // namespace fw
