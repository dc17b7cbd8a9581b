// The shell's own page commands: one row per command, read by the dispatcher.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/app/invoke.h"

namespace orvik::shell {

enum class RunMode : std::uint8_t {
  // Runs on the calling (GTK) thread: the row reads its arguments in table order and answers.
  inline_call,
  // Moved into a task on the async runtime; the row reads its own arguments there.
  task,
};

struct CommandRow {
  std::string_view name;
  RunMode mode;
  void (*run)(fw::InvokeRequest&&);
};

// Every own command, compared with request names exactly and case-sensitively.
[[nodiscard]] std::span<const CommandRow> command_table();

// The row named `name`, or nullptr.
[[nodiscard]] const CommandRow* find_command(std::string_view name);

}  // namespace orvik::shell
