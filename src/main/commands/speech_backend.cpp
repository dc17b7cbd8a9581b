#include "speech_backend.h"

#include <sys/wait.h>

#include <string>

#include "child_process.h"
#include "speech_arguments.h"

namespace orvik::shell {

std::optional<std::string_view> speech_backend() {
  const std::string arguments[] = {std::string(speech_program)};
  const auto status = run_and_wait("which", arguments, ChildOutput::discarded);
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
  return speech_program;
}

}  // namespace orvik::shell
