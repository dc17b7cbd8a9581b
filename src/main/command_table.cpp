#include "command_table.h"

#include <algorithm>
#include <initializer_list>

// Add each command's header here and its row below: one line per command.

namespace orvik::shell {

std::span<const CommandRow> command_table() {
  // clang-format off
  static constexpr std::initializer_list<CommandRow> rows = {
      // name, mode, run
  };
  // clang-format on
  return {rows.begin(), rows.size()};
}

const CommandRow* find_command(std::string_view name) {
  const auto rows = command_table();
  const auto row = std::ranges::find(rows, name, &CommandRow::name);
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace orvik::shell
