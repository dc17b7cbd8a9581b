/*
 * Sends progress to the app's listeners as a JSON event and returns emit's own result.
 */
#include "update_commands.h"

namespace orvik::shell {

std::expected<void, std::string> emit_update_progress(const fw::App& app,
                                                      const UpdateProgress& progress) {
  return app.emit(update_progress_event, to_json(progress));
}

}  // namespace orvik::shell
