// Accelerator texts as pages write them ("CmdOrCtrl+Shift+K", "Alt+F4", "Ctrl+Plus") read into
// the key and modifiers that GTK binds.
#pragma once

#include <gdk/gdk.h>

#include <expected>
#include <string>
#include <string_view>

namespace fw::commands::menu {

struct Accelerator {
  guint key = 0;                // a GDK key value, lower case for letters
  GdkModifierType modifiers{};  // control, shift, alt (mod1), super
  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

// Modifiers, then one key, joined by "+"; names are case-insensitive. "CmdOrCtrl" and its
// spellings are Control here; "Cmd", "Super" and "Meta" the Super key; "Alt" and "Option" Alt.
[[nodiscard]] std::expected<Accelerator, std::string> parse_accelerator(std::string_view text);

}  // namespace fw::commands::menu
