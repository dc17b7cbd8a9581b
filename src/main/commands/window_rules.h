// The size and label rules of the window commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvik::shell {

struct LogicalSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

enum class WindowOp : std::uint8_t { size, close, front, framed, frameless, maximize, fullscreen };

// The op of orvik_window_ctl, compared exactly; nothing for an unknown one.
[[nodiscard]] std::optional<WindowOp> window_op_from(std::string_view op) noexcept;

// The size an own window is set to: 1280 x 800 when not given, within 320 x 240 ... 7680 x 4320.
[[nodiscard]] LogicalSize window_ctl_size(std::optional<double> width,
                                          std::optional<double> height) noexcept;

// The size of a new secondary window: 1280 x 800 when not given, within 480 x 360 ... 7680 x 4320.
[[nodiscard]] LogicalSize secondary_window_size(std::optional<double> width,
                                                std::optional<double> height) noexcept;

inline constexpr std::string_view default_secondary_label = "orvik-game";
// The ecosystem's word in Persian script.
inline constexpr std::string_view default_secondary_title = "\u0627\u0631\u0648\u06CC\u06A9";

// At most 48 of the label's ASCII letters, digits, "_" and "-", in order; "orvik-game" when the
// label is absent or keeps nothing.
[[nodiscard]] std::string secondary_window_label(std::optional<std::string_view> label);

}  // namespace orvik::shell
