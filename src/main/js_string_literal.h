// Writes text into page script as a double-quoted string literal.
#pragma once

#include <string>
#include <string_view>

namespace orvik::shell {

// A double-quoted literal that evaluates in the page to exactly `text` (UTF-8). Backslash and
// double quote get a backslash; tab, carriage return, line feed and NUL become \t \r \n \0
// (\u{0} before a digit, where \0 would read as an octal escape); other unprintable and
// grapheme-extending characters become \u{hex}; everything else stands as it is. Bytes that
// are not UTF-8 are written as U+FFFD.
[[nodiscard]] std::string quote_js_string(std::string_view text);

}  // namespace orvik::shell
