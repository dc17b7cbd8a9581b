#include "window_rules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvik::shell {
namespace {

constexpr std::size_t max_label_characters = 48;

constexpr bool is_label_character(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// Raised to `low` first, then lowered to `high`, as the two bounds are applied one after the other.
constexpr double bounded(std::optional<double> value, double fallback, double low,
                         double high) noexcept {
  return std::min(std::max(value.value_or(fallback), low), high);
}

constexpr std::array<std::pair<std::string_view, WindowOp>, 7> ops{{
    {"size", WindowOp::size},
    {"close", WindowOp::close},
    {"front", WindowOp::front},
    {"framed", WindowOp::framed},
    {"frameless", WindowOp::frameless},
    {"maximize", WindowOp::maximize},
    {"fullscreen", WindowOp::fullscreen},
}};

}  // namespace

std::optional<WindowOp> window_op_from(std::string_view op) noexcept {
  for (const auto& [name, value] : ops) {
    if (name == op) return value;
  }
  return std::nullopt;
}

LogicalSize window_ctl_size(std::optional<double> width, std::optional<double> height) noexcept {
  return {bounded(width, 1280, 320, 7680), bounded(height, 800, 240, 4320)};
}

LogicalSize secondary_window_size(std::optional<double> width,
                                  std::optional<double> height) noexcept {
  return {bounded(width, 1280, 480, 7680), bounded(height, 800, 360, 4320)};
}

std::string secondary_window_label(std::optional<std::string_view> label) {
  std::string kept;
  for (const char c : label.value_or(default_secondary_label)) {
    if (kept.size() == max_label_characters) break;
    if (is_label_character(c)) kept.push_back(c);
  }
  return kept.empty() ? std::string(default_secondary_label) : kept;
}

}  // namespace orvik::shell
