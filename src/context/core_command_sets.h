// The framework's core command sets as the application's permissions see them: for each set its
// default commands in stored order and its other commands in byte order.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace orvik::context {

struct CoreCommandSet {
  std::string_view name;  // the text after "core:" and between "plugin:" and "|"
  std::span<const std::string_view> default_commands;
  std::span<const std::string_view> further_commands;
};

// In byte order of their manifest keys.
[[nodiscard]] std::span<const CoreCommandSet> core_command_sets() noexcept;

}  // namespace orvik::context
