// orvik_window_ctl: a page controls its own window. Runs as a task; the window operations are
// carried to the GTK thread by the framework, in the order given.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "framework/app/invoke.h"
#include "framework/app/window.h"

namespace orvik::shell {

// Error: "orvik_window_ctl: unknown op", or the window system's failure of the step that
// reports one.
[[nodiscard]] std::expected<void, std::string> orvik_window_ctl(const fw::Window& window,
                                                                std::string_view op,
                                                                std::optional<double> width,
                                                                std::optional<double> height);

// Row (task): the calling window, `op`, `width`, `height`.
void run_orvik_window_ctl(fw::InvokeRequest&& request);

}  // namespace orvik::shell
