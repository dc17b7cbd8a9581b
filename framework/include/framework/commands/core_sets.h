// The framework's core command sets, each answering "plugin:NAME|COMMAND" from pages.
// An app registers the ones it wants with AppBuilder::command_set, in the order it chooses.
#pragma once

#include <string_view>

#include "framework/app/command_set.h"
#include "framework/app/event_set.h"

namespace fw {

// The framework's own version, reported by the app set's `framework_version`.
inline constexpr std::string_view kFrameworkVersion = "0.1.0";

}  // namespace fw

namespace fw::commands {

[[nodiscard]] CommandSet path_set();       // "path": path arithmetic and well-known directories
[[nodiscard]] CommandSet window_set();     // "window": window state getters
[[nodiscard]] CommandSet webview_set();    // "webview": web view list, geometry, inspector
[[nodiscard]] CommandSet app_set();        // "app": name, version, identifier, listeners
[[nodiscard]] CommandSet resources_set();  // "resources": closing native resources by id
[[nodiscard]] CommandSet image_set();      // "image": decoded images held as resources
[[nodiscard]] CommandSet menu_set();       // "menu": native menus, menu bars and popups
[[nodiscard]] CommandSet tray_set();       // "tray": no tray icon on this platform yet

}  // namespace fw::commands
