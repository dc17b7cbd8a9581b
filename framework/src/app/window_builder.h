// Creates a window with its web view, on the GTK thread.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "app_core.h"
#include "framework/app/window.h"

namespace fw::detail {

// Letters, digits and "-", "/", ":", "_"; not empty.
[[nodiscard]] bool is_valid_label(std::string_view label) noexcept;

// GTK thread only.
[[nodiscard]] std::expected<Window, std::string> create_window(const std::shared_ptr<AppCore>& app,
                                                               WindowOptions options);

}  // namespace fw::detail
