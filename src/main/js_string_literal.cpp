#include "js_string_literal.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

namespace orvik::shell {
namespace {

// Characters a reader cannot see or tell apart: controls, format characters, separators other
// than the plain space, private use, surrogates and unassigned code points.
bool is_unprintable(UChar32 c) {
  if (c == U' ') return false;
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
      return true;
    default:
      return false;
  }
}

// A combining mark would attach itself to the quote or backslash before it.
bool is_grapheme_extend(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) != 0; }

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

void append_utf8(std::string& out, UChar32 c) {
  char bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  // Every code point here is a scalar value (invalid input became U+FFFD), so this never fails.
  U8_APPEND_UNSAFE(bytes, length, c);
  out.append(bytes, static_cast<std::size_t>(length));
}

}  // namespace

std::string quote_js_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  while (at < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    if (c < 0) c = 0xFFFD;
    switch (c) {
      case U'\\': out += "\\\\"; continue;
      case U'"': out += "\\\""; continue;
      case U'\t': out += "\\t"; continue;
      case U'\r': out += "\\r"; continue;
      case U'\n': out += "\\n"; continue;
      case 0:
        // NOTE: "\0" followed by a digit is a legacy octal escape (a syntax error in strict
        // code), so a NUL before a digit takes the braced form.
        out += (at < length && is_ascii_digit(text[static_cast<std::size_t>(at)])) ? "\\u{0}"
                                                                                    : "\\0";
        continue;
      default:
        break;
    }
    if (is_unprintable(c) || is_grapheme_extend(c)) {
      char escaped[16];
      const int written =
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
      out.append(escaped, static_cast<std::size_t>(written));
    } else {
      append_utf8(out, c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace orvik::shell
