#include "speech_arguments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "framework/text/utf8.h"

namespace orvik::shell {
namespace {

// `value` (already rounded) as a signed 32-bit integer, saturating at both ends.
std::int32_t saturate_to_i32(float value) noexcept {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string speech_rate_text(float rate) {
  // Every step stays in single precision: 0.555 maps to -45 only because (0.555f - 1) * 100
  // lands on -44.5 in float arithmetic.
  const float bounded = std::min(std::max(rate, 0.1f), 2.0f);
  const float scaled = std::round((bounded - 1.0f) * 100.0f);
  return std::to_string(std::clamp(saturate_to_i32(scaled), -100, 100));
}

std::string_view speech_language(std::string_view lang) noexcept {
  return lang.substr(0, lang.find_first_of("-_"));
}

std::string spoken_part(std::string_view text) {
  // A process argument ends at its first NUL, so a NUL left in would cut the text there.
  std::string without_nul;
  without_nul.reserve(text.size());
  std::ranges::copy_if(text, std::back_inserter(without_nul), [](char c) { return c != '\0'; });
  without_nul.resize(fw::text::first_scalars(without_nul, max_speech_scalars).size());
  return without_nul;
}

bool is_blank_speech(std::string_view spoken) noexcept {
  return fw::text::trim_unicode_white_space(spoken).empty();
}

std::vector<std::string> speech_arguments(float rate, std::optional<std::string_view> lang,
                                          std::string_view spoken) {
  std::vector<std::string> arguments{"-r", speech_rate_text(rate)};
  if (lang) {
    arguments.emplace_back("-l");
    arguments.emplace_back(speech_language(*lang));
  }
  arguments.emplace_back("--");
  arguments.emplace_back(spoken);
  return arguments;
}

}  // namespace orvik::shell
