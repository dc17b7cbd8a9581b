#include "accelerator.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace fw::commands::menu {
namespace {

std::string lower(std::string_view text) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

std::expected<GdkModifierType, std::string> modifier_of(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, GdkModifierType>, 13> kModifiers{{
      {"cmdorctrl", GDK_CONTROL_MASK},
      {"commandorcontrol", GDK_CONTROL_MASK},
      {"cmdorcontrol", GDK_CONTROL_MASK},
      {"commandorctrl", GDK_CONTROL_MASK},
      {"ctrl", GDK_CONTROL_MASK},
      {"control", GDK_CONTROL_MASK},
      {"shift", GDK_SHIFT_MASK},
      {"alt", GDK_MOD1_MASK},
      {"option", GDK_MOD1_MASK},
      {"super", GDK_SUPER_MASK},
      {"meta", GDK_SUPER_MASK},
      {"cmd", GDK_SUPER_MASK},
      {"command", GDK_SUPER_MASK},
  }};
  const std::string folded = lower(name);
  for (const auto& [known, mask] : kModifiers)
    if (folded == known) return mask;
  return std::unexpected("unknown modifier `" + std::string(name) + "`");
}

// Named keys, by their folded name, as GDK names them.
std::optional<guint> named_key(const std::string& folded) {
  static constexpr std::array<std::pair<std::string_view, guint>, 26> kNamed{{
      {"space", GDK_KEY_space},       {"enter", GDK_KEY_Return},        {"return", GDK_KEY_Return},
      {"tab", GDK_KEY_Tab},           {"backspace", GDK_KEY_BackSpace}, {"delete", GDK_KEY_Delete},
      {"del", GDK_KEY_Delete},        {"escape", GDK_KEY_Escape},       {"esc", GDK_KEY_Escape},
      {"insert", GDK_KEY_Insert},     {"home", GDK_KEY_Home},           {"end", GDK_KEY_End},
      {"pageup", GDK_KEY_Page_Up},    {"pagedown", GDK_KEY_Page_Down},  {"up", GDK_KEY_Up},
      {"down", GDK_KEY_Down},         {"left", GDK_KEY_Left},           {"right", GDK_KEY_Right},
      {"arrowup", GDK_KEY_Up},        {"arrowdown", GDK_KEY_Down},      {"arrowleft", GDK_KEY_Left},
      {"arrowright", GDK_KEY_Right},  {"plus", GDK_KEY_plus},           {"minus", GDK_KEY_minus},
      {"printscreen", GDK_KEY_Print}, {"capslock", GDK_KEY_Caps_Lock},
  }};
  for (const auto& [name, key] : kNamed)
    if (folded == name) return key;
  return std::nullopt;
}

std::expected<guint, std::string> key_of(std::string_view name) {
  const std::string folded = lower(name);
  if (folded.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(folded[0]);
    // Letters bind as lower case; Shift is a modifier of its own.
    if (c > 0x20 && c < 0x7f) return gdk_unicode_to_keyval(c);
  }
  if (auto key = named_key(folded)) return *key;
  if (folded.size() >= 2 && folded.size() <= 3 && folded[0] == 'f') {
    int number = 0;
    for (char c : folded.substr(1)) {
      if (c < '0' || c > '9') return std::unexpected("unknown key `" + std::string(name) + "`");
      number = number * 10 + (c - '0');
    }
    if (number >= 1 && number <= 24) return GDK_KEY_F1 + static_cast<guint>(number - 1);
  }
  return std::unexpected("unknown key `" + std::string(name) + "`");
}

// The "+"-separated parts; a "+" right after a separator (or alone) is the plus key.
std::vector<std::string_view> parts_of(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && (text[i] != '+' || i == start)) continue;
    parts.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

}  // namespace

std::expected<Accelerator, std::string> parse_accelerator(std::string_view text) {
  auto invalid = [text](const std::string& why) {
    return std::unexpected("invalid accelerator `" + std::string(text) + "`: " + why);
  };
  const std::vector<std::string_view> parts = parts_of(text);
  if (text.empty() || parts.back().empty()) return invalid("no key");
  Accelerator accelerator;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i].empty()) return invalid("an empty part");
    auto mask = modifier_of(parts[i]);
    if (!mask) return invalid(mask.error());
    if ((accelerator.modifiers & *mask) != 0)
      return invalid("`" + std::string(parts[i]) + "` given twice");
    accelerator.modifiers = static_cast<GdkModifierType>(accelerator.modifiers | *mask);
  }
  auto key = key_of(parts.back());
  if (!key) return invalid(key.error());
  accelerator.key = *key;
  return accelerator;
}

}  // namespace fw::commands::menu
