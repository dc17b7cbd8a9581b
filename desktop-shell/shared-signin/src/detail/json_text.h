// The JSON texts of the shared sign-in (the stored record, the server's replies) are one value
// with white space around it and nothing else.
#pragma once

#include <string_view>

namespace orvik::signin::detail {

// NOTE: the JSON reader skips a leading UTF-8 byte-order mark as if it were white space; JSON
// white space is only space, tab, line feed and carriage return, so such a text is refused
// before it is parsed.
[[nodiscard]] constexpr bool starts_with_byte_order_mark(std::string_view text) noexcept {
  return text.starts_with("\xEF\xBB\xBF");
}

}  // namespace orvik::signin::detail
