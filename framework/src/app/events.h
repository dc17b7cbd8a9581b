// Delivery of events to page listeners and native listeners.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app_core.h"

namespace fw::detail {

// Letters, digits and "-", "/", ":", "_"; not empty.
[[nodiscard]] bool is_valid_event_name(std::string_view name) noexcept;

// On the GTK thread (inline there, posted from other threads): to the listening pages of every
// window, or of the window `target` only, then to the native listeners.
[[nodiscard]] std::expected<void, std::string> emit_event(const std::shared_ptr<AppCore>& app,
                                                          std::optional<std::string> target,
                                                          std::string event, Json payload);

// The name of the page function that receives events (defined by the page API).
inline constexpr std::string_view kPageEventDispatch = "__NATIVE_EVENT__";

}  // namespace fw::detail
