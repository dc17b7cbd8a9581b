// orvik_open_window: a further window of this process on another https page of the panel's
// host, or the existing window of that label brought to the front. Runs as a task.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "framework/app/app.h"
#include "framework/app/invoke.h"

namespace orvik::shell {

struct OpenWindowRequest {
  std::string url;
  std::optional<double> width;
  std::optional<double> height;
  std::optional<std::string> label;
  std::optional<std::string> title;
};

// Errors: "orvik_open_window: no panel address", "orvik_open_window: bad address",
// "orvik_open_window: foreign host refused", "orvik_open_window: main window is gone" (the
// label `main` only brings the main window to the front), or the framework's build failure.
[[nodiscard]] std::expected<void, std::string> orvik_open_window(const fw::App& app,
                                                                 const OpenWindowRequest& wanted);

// Row (task): the app, `url`, `width`, `height`, `label`, `title`.
void run_orvik_open_window(fw::InvokeRequest&& request);

}  // namespace orvik::shell
