#include <string>

#include "child_process.h"
#include "speech_backend.h"
#include "speech_commands.h"

namespace orvik::shell {

void tts_stop() {
  const auto program = speech_backend();
  if (!program) return;
  const std::string cancel[] = {"-C"};
  // Nothing to report: a speech dispatcher that is not running has nothing to cancel.
  [[maybe_unused]] const auto ignored = run_and_wait(*program, cancel, ChildOutput::inherited);
}

void run_tts_stop(fw::InvokeRequest&& request) {
  tts_stop();
  request.responder.resolve(nullptr);
}

}  // namespace orvik::shell
