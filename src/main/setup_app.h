// The one-time setup hook: the update state, the start-up sign-in and the main window.
#pragma once

#include <expected>
#include <string>

#include "framework/app/app.h"
#include "framework/app/app_builder.h"

namespace orvik::shell {

inline constexpr std::string_view main_window_label = "main";

// Runs once on the GTK thread when the loop has started, before any window exists. An error
// (the main window could not be built) is fatal in the framework.
[[nodiscard]] std::expected<void, std::string> setup_app(fw::App& app, const std::string& title,
                                                         const std::string& start_address);

// The hook that `main` registers, owning the title and the chosen start address.
[[nodiscard]] fw::SetupHook make_setup_hook(std::string title, std::string start_address);

}  // namespace orvik::shell
