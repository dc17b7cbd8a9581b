/*
 * Holds the command names of each core set in constant tables, split by whether the set's default
 * grants them. make_core_set_manifest gives every name an allow and a deny permission, but puts
 * only the first group into the set's default, which the application's capability reaches through
 * "core:default". Moving a name from a further table to a default table therefore grants it to the
 * windows and pages of that capability.
 */
#include "core_command_sets.h"

namespace orvik::context {
namespace {

using Names = std::string_view;

constexpr Names app_default[] = {
    "version", "name", "framework_version", "identifier", "bundle_type", "register_listener",
    "remove_listener", "supports_multiple_windows",
};
// These get permissions of their own but stay outside the default, so a capability must name, for
// example, "core:app:allow-app-hide" to use one.
constexpr Names app_further[] = {
    "app_hide", "app_show", "default_window_icon", "fetch_data_store_identifiers",
    "remove_data_store", "set_app_theme", "set_dock_visibility",
};

constexpr Names event_default[] = {"listen", "unlisten", "emit", "emit_to"};

// Names need to be unique only within a set, since each set has its own manifest: "new" also
// stands in the menu and tray tables.
constexpr Names image_default[] = {"new", "from_bytes", "from_path", "rgba", "size"};

// "set_enabled" is in the default here, while the window command of the same name is not.
constexpr Names menu_default[] = {
    "new", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup",
    "create_default", "set_as_app_menu", "set_as_window_menu", "text", "set_text", "is_enabled",
    "set_enabled", "set_accelerator", "set_as_windows_menu_for_nsapp", "set_as_help_menu_for_nsapp",
    "is_checked", "set_checked", "set_icon",
};

constexpr Names path_default[] = {
    "resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename", "is_absolute",
};

constexpr Names resources_default[] = {"close"};

constexpr Names tray_default[] = {
    "new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
    "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_icon_with_as_template",
    "set_show_menu_on_left_click",
};

constexpr Names webview_default[] = {
    "get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools",
};
constexpr Names webview_further[] = {
    "clear_all_browsing_data", "create_webview", "create_webview_window", "print", "reparent",
    "set_webview_auto_resize", "set_webview_background_color", "set_webview_focus",
    "set_webview_position", "set_webview_size", "set_webview_zoom", "webview_close", "webview_hide",
    "webview_show",
};

// "internal_toggle_maximize" is in the default although "toggle_maximize" is not; they are
// separate names with separate permissions.
constexpr Names window_default[] = {
    "get_all_windows", "scale_factor", "inner_position", "outer_position", "inner_size", "outer_size",
    "is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated", "is_resizable",
    "is_maximizable", "is_minimizable", "is_closable", "is_visible", "is_enabled", "title",
    "current_monitor", "primary_monitor", "monitor_from_point", "available_monitors",
    "cursor_position", "theme", "is_always_on_top", "activity_name", "scene_identifier",
    "internal_toggle_maximize",
};
constexpr Names window_further[] = {
    "center", "close", "create", "destroy", "hide", "maximize", "minimize", "request_user_attention",
    "set_always_on_bottom", "set_always_on_top", "set_background_color", "set_badge_count",
    "set_badge_label", "set_closable", "set_content_protected", "set_cursor_grab", "set_cursor_icon",
    "set_cursor_position", "set_cursor_visible", "set_decorations", "set_effects", "set_enabled",
    "set_focus", "set_focusable", "set_fullscreen", "set_icon", "set_ignore_cursor_events",
    "set_max_size", "set_maximizable", "set_min_size", "set_minimizable", "set_overlay_icon",
    "set_position", "set_progress_bar", "set_resizable", "set_shadow", "set_simple_fullscreen",
    "set_size", "set_size_constraints", "set_skip_taskbar", "set_theme", "set_title",
    "set_title_bar_style", "set_visible_on_all_workspaces", "show", "start_dragging",
    "start_resize_dragging", "toggle_maximize", "unmaximize", "unminimize",
};

// Each name also becomes part of a manifest key, "tray" giving "core:tray", and must match its
// entry in default_set_order in core_manifests.cpp. An empty second list means that the set has no
// commands outside its default.
constexpr CoreCommandSet sets[] = {
    {"app", app_default, app_further},
    {"event", event_default, {}},
    {"image", image_default, {}},
    {"menu", menu_default, {}},
    {"path", path_default, {}},
    {"resources", resources_default, {}},
    {"tray", tray_default, {}},
    {"webview", webview_default, webview_further},
    {"window", window_default, window_further},
};

}  // namespace

// The span stays valid for the whole run, because the tables are constants with static storage.
std::span<const CoreCommandSet> core_command_sets() noexcept { return sets; }

}  // namespace orvik::context
