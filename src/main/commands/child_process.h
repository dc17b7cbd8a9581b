// Starting the programs the shell runs: always an argument array, never a shell command line.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace orvik::shell {

// Standard input is always the shell's own.
enum class ChildOutput : bool {
  inherited,  // standard output and error are the shell's
  discarded,  // standard output and error go to /dev/null
};

// Runs `program` (a path, or a name looked up on PATH) with `arguments` and waits for it.
// Returns the wait status, or the description of the start error or of a status that could not
// be collected.
[[nodiscard]] std::expected<int, std::string> run_and_wait(std::string_view program,
                                                           std::span<const std::string> arguments,
                                                           ChildOutput output);

// Starts `program` and lets it run on its own; its exit status is never collected. The program
// is started from a short-lived intermediate child that the shell reaps at once, so it is
// adopted by init and leaves no zombie behind. Returns the start error's description (including
// a failed exec, which is reported back through a close-on-exec pipe).
[[nodiscard]] std::expected<void, std::string> start_detached(
    std::string_view program, std::span<const std::string> arguments, ChildOutput output);

}  // namespace orvik::shell
