#include "framework/commands/core_sets.h"

namespace fw::commands {

// Tray icons have no native side on this platform yet: the set exists so that an app can
// register it, and each of its commands answers "Command NAME not found".
CommandSet tray_set() { return CommandSet{.name = "tray", .commands = {}}; }

}  // namespace fw::commands
