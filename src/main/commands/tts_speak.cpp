#include <string>

#include "child_process.h"
#include "framework/app/args.h"
#include "speech_arguments.h"
#include "speech_backend.h"
#include "speech_commands.h"

namespace orvik::shell {

std::expected<void, std::string> tts_speak(std::string_view text,
                                           std::optional<std::string_view> lang, float rate) {
  const auto program = speech_backend();
  if (!program) return std::unexpected(std::string("no tts backend"));
  const std::string spoken = spoken_part(text);
  // Blank text says nothing and leaves speech that is playing alone.
  if (is_blank_speech(spoken)) return {};
  const std::string cancel[] = {"-C"};
  // A cancel that fails (no speech dispatcher running) must not keep the new text from starting.
  [[maybe_unused]] const auto cancelled = run_and_wait(*program, cancel, ChildOutput::inherited);
  const auto arguments = speech_arguments(rate, lang, spoken);
  return start_detached(*program, arguments, ChildOutput::discarded);
}

void run_tts_speak(fw::InvokeRequest&& request) {
  const auto text = fw::args::required_text(request, "text");
  if (!text) return request.responder.reject(text.error());
  const auto lang = fw::args::optional_text(request, "lang");
  if (!lang) return request.responder.reject(lang.error());
  const auto rate = fw::args::optional_f32(request, "rate");
  if (!rate) return request.responder.reject(rate.error());
  const std::optional<std::string_view> lang_view =
      *lang ? std::optional<std::string_view>(**lang) : std::nullopt;
  const auto spoken = tts_speak(*text, lang_view, rate->value_or(1.0f));
  if (!spoken) return request.responder.reject(spoken.error());
  request.responder.resolve(nullptr);
}

}  // namespace orvik::shell
