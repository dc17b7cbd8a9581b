#include "framework/commands/core_sets.h"

namespace fw::commands {

// Native menus have no native side on this platform yet: the set exists so that an app can
// register it, and each of its commands answers "Command NAME not found".
CommandSet menu_set() { return CommandSet{.name = "menu", .commands = {}}; }

}  // namespace fw::commands
