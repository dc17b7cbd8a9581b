// The panel's built-in start address: the own page of the shell, the reference host for every
// "same host" rule, and the boot global of secondary windows.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "orvik/settings.h"

namespace orvik::shell {

namespace detail {
inline constexpr std::string_view start_scheme = "https://";
inline constexpr std::string_view start_path_and_query = "/app/lumeno?standalone=1&sv=1.0.0.3";

inline constexpr std::size_t start_address_size =
    start_scheme.size() + settings::app_host.size() + start_path_and_query.size();

consteval std::array<char, start_address_size> make_start_address() {
  std::array<char, start_address_size> out{};
  std::size_t at = 0;
  for (std::string_view part : {start_scheme, settings::app_host, start_path_and_query}) {
    for (char c : part) out[at++] = c;
  }
  return out;
}

inline constexpr std::array<char, start_address_size> start_address_text = make_start_address();
}  // namespace detail

// "https://" + the application host + "/app/lumeno?standalone=1&sv=1.0.0.3".
inline constexpr std::string_view PANEL_START_ADDRESS{detail::start_address_text.data(),
                                                      detail::start_address_text.size()};

}  // namespace orvik::shell
