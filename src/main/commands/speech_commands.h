// Native text-to-speech for the page through the speech program. All three run inline on the
// GTK thread and block it while the probe and the cancel run.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "framework/app/invoke.h"

namespace orvik::shell {

// Cancels all speech when the speech program is present.
void tts_stop();

// Cancels what is playing and speaks the first 400 characters of `text`, without waiting for
// it. Errors: "no tts backend", or the start error of the speech program.
[[nodiscard]] std::expected<void, std::string> tts_speak(std::string_view text,
                                                         std::optional<std::string_view> lang,
                                                         float rate);

// Whether the speech program is present; the first call's answer holds for the whole run.
[[nodiscard]] bool tts_available();

// Rows of the command table: no arguments; `text`, `lang`, `rate`; no arguments.
void run_tts_stop(fw::InvokeRequest&& request);
void run_tts_speak(fw::InvokeRequest&& request);
void run_tts_available(fw::InvokeRequest&& request);

}  // namespace orvik::shell
