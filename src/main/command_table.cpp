/*
 * Maps page command names to the function that runs them and to the mode that says where they run.
 * The rows are built once, on the first call of command_table, and live until the program ends.
 * The spans and row pointers handed out therefore stay valid, and nothing here changes a row
 * afterwards.
 */
#include "command_table.h"

#include <algorithm>
#include <vector>

// Add each command's header here and its row below: one line per command.
#include "commands/open_window.h"
#include "commands/page_commands.h"
#include "commands/speech_commands.h"
#include "commands/update_commands.h"
#include "commands/window_ctl.h"
#include "signin/signin_commands.h"

namespace orvik::shell {

// Initialization of a function-local static is thread-safe, so the first calls may come from
// several threads. "orvik_gate_show" and "orvik_gate_open" share one handler.
std::span<const CommandRow> command_table() {
  // clang-format off
  static const std::vector<CommandRow> rows = {
      // name, mode, run
      {"tts_stop", RunMode::inline_call, run_tts_stop},
      {"tts_speak", RunMode::inline_call, run_tts_speak},
      {"tts_available", RunMode::inline_call, run_tts_available},
      {"orvik_gate_open", RunMode::inline_call, run_orvik_gate_open},
      {"orvik_gate_show", RunMode::inline_call, run_orvik_gate_open},
      {"orvik_app_ready", RunMode::inline_call, run_orvik_app_ready},
      {"orvik_open_app_window", RunMode::inline_call, run_orvik_open_app_window},
      {"orvik_update_begin", RunMode::inline_call, run_orvik_update_begin},
      {"orvik_update_chunk", RunMode::inline_call, run_orvik_update_chunk},
      {"orvik_update_install", RunMode::inline_call, run_orvik_update_install},
      {"orvik_signin_state", RunMode::inline_call, run_orvik_signin_state},
      {"orvik_window_ctl", RunMode::task, run_orvik_window_ctl},
      {"orvik_open_window", RunMode::task, run_orvik_open_window},
      {"orvik_signin_mint", RunMode::task, run_orvik_signin_mint},
      {"orvik_signin_share", RunMode::task, run_orvik_signin_share},
      {"orvik_signin_forget", RunMode::task, run_orvik_signin_forget},
      {"orvik_signin_forget_here", RunMode::task, run_orvik_signin_forget_here},
  };
  // clang-format on
  return rows;
}

const CommandRow* find_command(std::string_view name) {
  const auto rows = command_table();
  // A linear search in table order: with two rows of the same name, only the first would be found.
  const auto row = std::ranges::find(rows, name, &CommandRow::name);
  // The pointer leads into the static rows, not into the local span, so it outlives this call.
  return row == rows.end() ? nullptr : &*row;
}

}  // namespace orvik::shell
