// The sign-in server: "https://" and the ecosystem's application host, no path, no slash.
#pragma once

#include <array>
#include <string_view>

#include "orvik/settings.h"

namespace orvik::signin {
namespace detail {

inline constexpr std::string_view HTTPS_PREFIX = "https://";

inline constexpr auto signin_base_url_chars = [] {
  std::array<char, HTTPS_PREFIX.size() + settings::app_host.size()> text{};
  auto out = text.begin();
  for (const char c : HTTPS_PREFIX) *out++ = c;
  for (const char c : settings::app_host) *out++ = c;
  return text;
}();

}  // namespace detail

inline constexpr std::string_view SIGNIN_BASE_URL{detail::signin_base_url_chars.data(),
                                                  detail::signin_base_url_chars.size()};

}  // namespace orvik::signin
