// How a speech request becomes the argument list of the speech program.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::shell {

inline constexpr std::string_view speech_program = "spd-say";
inline constexpr std::size_t max_speech_scalars = 400;

// The page's rate (1.0 = normal) on the speech program's -100 ... 100 scale, as decimal text.
[[nodiscard]] std::string speech_rate_text(float rate);

// The language part of `lang`: everything before its first "-" or "_".
[[nodiscard]] std::string_view speech_language(std::string_view lang) noexcept;

// The part of `text` that is spoken: without its NULs, the first 400 scalar values.
[[nodiscard]] std::string spoken_part(std::string_view text);

// True when the spoken part holds nothing but white space, so there is nothing to say.
[[nodiscard]] bool is_blank_speech(std::string_view spoken) noexcept;

// "-r" RATE ["-l" LANGUAGE] "--" TEXT: the end-of-options marker keeps a text that begins with a
// hyphen from being read as an option.
[[nodiscard]] std::vector<std::string> speech_arguments(float rate,
                                                        std::optional<std::string_view> lang,
                                                        std::string_view spoken);

}  // namespace orvik::shell
