#include "speech_backend.h"
#include "speech_commands.h"

namespace orvik::shell {
namespace {

// The cached probe: touched only on the GTK thread, never reset.
bool probed = false;
bool available = false;

}  // namespace

bool tts_available() {
  if (!probed) {
    available = speech_backend().has_value();
    probed = true;
  }
  return available;
}

void run_tts_available(fw::InvokeRequest&& request) { request.responder.resolve(tts_available()); }

}  // namespace orvik::shell
