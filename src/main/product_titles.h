// The main window's titles, a product setting of the shell.
#pragma once

#include <string_view>

namespace orvik::shell {

inline constexpr std::string_view english_title = "Lumeno";
// "Lumeno panel" in Persian script.
inline constexpr std::string_view persian_title = "\u067e\u0646\u0644 \u0644\u0648\u0645\u0646\u0648";
static_assert(persian_title.size() == 17);

}  // namespace orvik::shell
