#include "dispatch_command.h"

#include <memory>

#include "command_table.h"
#include "framework/runtime/runtime.h"

namespace orvik::shell {

bool dispatch_command(fw::InvokeRequest&& request) {
  const CommandRow* row = find_command(request.command);
  if (row == nullptr) return false;
  if (row->mode == RunMode::inline_call) {
    row->run(std::move(request));
    return true;
  }
  // NOTE: the runtime takes copyable tasks; the request rides along behind a shared pointer so
  // that it is moved, never copied, into the row.
  auto moved = std::make_shared<fw::InvokeRequest>(std::move(request));
  fw::rt::spawn([run = row->run, moved] { run(std::move(*moved)); });
  return true;
}

}  // namespace orvik::shell
