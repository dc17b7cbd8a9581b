// Character classes and percent-encode sets of the URL parser, as constexpr tables over bytes.
// Bytes >= 0x80 are parts of UTF-8 sequences: every percent-encode set holds all non-ASCII code
// points, so encoding byte by byte gives the same text as encoding code point by code point.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fw::url::detail {

// Each class is one bit, so a byte can belong to several and one table entry holds them all.
enum CharClass : std::uint16_t {
  kC0Control = 1 << 0,          // U+0000 to U+001F
  kC0ControlOrSpace = 1 << 1,   // C0 control or U+0020
  kTabOrNewline = 1 << 2,       // U+0009, U+000A, U+000D
  kAlpha = 1 << 3,
  kDigit = 1 << 4,
  kHexDigit = 1 << 5,
  kSchemeCode = 1 << 6,         // ASCII alphanumeric, '+', '-', '.'
  kForbiddenHost = 1 << 7,      // forbidden host code point
  kForbiddenDomain = 1 << 8,    // forbidden domain code point
};

constexpr bool is_forbidden_host_byte(unsigned c) {
  switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':':
    case '<': case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// Fills one entry per byte value at compile time. Bytes from 0x80 up match none of the tests and
// keep 0.
constexpr std::array<std::uint16_t, 256> make_char_classes() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    std::uint16_t bits = 0;
    if (c <= 0x1F) bits |= kC0Control | kC0ControlOrSpace;
    if (c == ' ') bits |= kC0ControlOrSpace;
    if (c == '\t' || c == '\n' || c == '\r') bits |= kTabOrNewline;
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (alpha) bits |= kAlpha;
    if (digit) bits |= kDigit;
    if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) bits |= kHexDigit;
    if (alpha || digit || c == '+' || c == '-' || c == '.') bits |= kSchemeCode;
    // A byte forbidden in a host is also forbidden in a domain; the next line adds the remaining
    // controls, '%' and 0x7F for domains only.
    if (is_forbidden_host_byte(c)) bits |= kForbiddenHost | kForbiddenDomain;
    if (c <= 0x1F || c == '%' || c == 0x7F) bits |= kForbiddenDomain;
    table[c] = bits;
  }
  return table;
}

inline constexpr std::array<std::uint16_t, 256> kCharClasses = make_char_classes();

// `cls` may combine several classes with |; the result is true when the byte is in at least one of
// them.
constexpr bool has_class(unsigned char c, std::uint16_t cls) { return (kCharClasses[c] & cls) != 0; }
constexpr bool is_alpha(unsigned char c) { return has_class(c, kAlpha); }
constexpr bool is_digit(unsigned char c) { return has_class(c, kDigit); }
constexpr bool is_hex_digit(unsigned char c) { return has_class(c, kHexDigit); }
// Changes ASCII letters only, whatever the locale, so bytes of UTF-8 sequences pass through
// untouched.
constexpr char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
// `c` must be a hex digit, as `is_hex_digit` tells; other bytes give meaningless values. Setting
// bit 0x20 folds upper case onto lower: 'B' (0x42) becomes 'b' (0x62), and 'b' - 'a' + 10 is 11.
constexpr unsigned hex_value(unsigned char c) {
  return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

// These checks run at compile time and probe the edges of each class, so a wrong range in the
// table breaks the build.
static_assert(has_class(0x00, kC0Control) && has_class(0x1F, kC0Control) && !has_class(' ', kC0Control));
static_assert(has_class(' ', kC0ControlOrSpace) && !has_class('!', kC0ControlOrSpace));
static_assert(has_class('\r', kTabOrNewline) && !has_class(0x0B, kTabOrNewline));
static_assert(is_hex_digit('F') && is_hex_digit('a') && !is_hex_digit('g') && !is_hex_digit('G'));
static_assert(has_class('+', kSchemeCode) && !has_class('_', kSchemeCode) && !has_class(':', kSchemeCode));
static_assert(has_class('^', kForbiddenHost) && !has_class('%', kForbiddenHost));
static_assert(has_class('%', kForbiddenDomain) && has_class(0x7F, kForbiddenDomain) &&
              has_class(0x01, kForbiddenDomain) && !has_class('~', kForbiddenDomain));
// Passing three classes at once checks that the byte is in none of them.
static_assert(!has_class(0x80, kForbiddenDomain | kAlpha | kC0Control));
static_assert(hex_value('0') == 0 && hex_value('f') == 15 && hex_value('B') == 11);

// A percent-encode set as a 256-bit set of bytes.
class ByteSet {
 public:
  constexpr ByteSet() = default;
  // Returns a changed copy and leaves this set alone, which lets the constants below be built from
  // one another. The top two bits of `c` pick the word and the low six the bit: 'a' is 97, so word
  // 1, bit 33.
  constexpr ByteSet with(unsigned char c) const {
    ByteSet s = *this;
    s.words_[c >> 6] |= std::uint64_t{1} << (c & 63);
    return s;
  }
  constexpr ByteSet with(std::string_view chars) const {
    ByteSet s = *this;
    for (char c : chars) s = s.with(static_cast<unsigned char>(c));
    return s;
  }
  // Both ends are included. The counter is wider than a byte on purpose: an unsigned char could
  // never pass a `last` of 0xFF, and the loop would not end.
  constexpr ByteSet with_range(unsigned char first, unsigned char last) const {
    ByteSet s = *this;
    for (unsigned c = first; c <= last; ++c) s = s.with(static_cast<unsigned char>(c));
    return s;
  }
  constexpr bool contains(unsigned char c) const {
    return (words_[c >> 6] >> (c & 63)) & 1;
  }

 private:
  // Four words of 64 bits cover the 256 byte values; a default-made set starts out empty.
  std::array<std::uint64_t, 4> words_{};
};

// URL Standard #c0-control-percent-encode-set
inline constexpr ByteSet kC0ControlSet = ByteSet{}.with_range(0x00, 0x1F).with_range(0x7F, 0xFF);
// URL Standard #fragment-percent-encode-set
inline constexpr ByteSet kFragmentSet = kC0ControlSet.with(" \"<>`");
// URL Standard #query-percent-encode-set
inline constexpr ByteSet kQuerySet = kC0ControlSet.with(" \"#<>");
// URL Standard #special-query-percent-encode-set
inline constexpr ByteSet kSpecialQuerySet = kQuerySet.with('\'');
// URL Standard #path-percent-encode-set
inline constexpr ByteSet kPathSet = kQuerySet.with("?^`{}");
// URL Standard #userinfo-percent-encode-set
inline constexpr ByteSet kUserinfoSet = kPathSet.with("/:;=@|").with_range('[', ']');
// URL Standard #component-percent-encode-set
inline constexpr ByteSet kComponentSet = kUserinfoSet.with_range('$', '&').with("+,");
// URL Standard #application-x-www-form-urlencoded-percent-encode-set
inline constexpr ByteSet kFormSet = kComponentSet.with("!~").with_range('\'', ')');

// 0x7F is encoded but its neighbour '~' is not, and space is added only by the larger sets.
static_assert(kC0ControlSet.contains(0x7F) && kC0ControlSet.contains(0x80) &&
              !kC0ControlSet.contains('~') && !kC0ControlSet.contains(' '));
static_assert(kFragmentSet.contains('`') && !kFragmentSet.contains('#'));
static_assert(kQuerySet.contains('#') && !kQuerySet.contains('`') && !kQuerySet.contains('\''));
static_assert(kSpecialQuerySet.contains('\''));
// '/' stays out of the path set, so separators survive. '%' stays out as well, so an escape
// already in the input is not encoded a second time.
static_assert(kPathSet.contains('?') && kPathSet.contains('}') && !kPathSet.contains('/') &&
              !kPathSet.contains('%'));
// The backslash gets in through the range from '[' to ']', which spans it.
static_assert(kUserinfoSet.contains('\\') && kUserinfoSet.contains('@') && !kUserinfoSet.contains('%'));
// '%' enters with the range from '$' to '&'. From this set on, an existing "%20" is encoded again
// and becomes "%2520".
static_assert(kComponentSet.contains('%') && kComponentSet.contains(',') && !kComponentSet.contains('!'));
// Of the ASCII punctuation, only these four are left as they are. Space is in the set, so the
// functions below write it as "%20", not as '+'.
static_assert(kFormSet.contains('~') && kFormSet.contains('(') && !kFormSet.contains('*') &&
              !kFormSet.contains('-') && !kFormSet.contains('.') && !kFormSet.contains('_'));

// Appends `c` to `out`, percent-encoded when `set` holds it.
// URL Standard #percent-encode
inline void append_percent_encoded(std::string& out, unsigned char c, const ByteSet& set) {
  if (!set.contains(c)) {
    out.push_back(static_cast<char>(c));
    return;
  }
  constexpr std::string_view kUpperHex = "0123456789ABCDEF";
  // The high four bits come first, in upper case: 0x2F becomes "%2F".
  const char encoded[3] = {'%', kUpperHex[c >> 4], kUpperHex[c & 0xF]};
  out.append(encoded, 3);
}

// Appends after what `out` already holds. `input` must not be a view into `out`, whose buffer may
// move as it grows. With any of the sets above, "é" (C3 A9) comes out as "%C3%A9".
inline void append_percent_encoded(std::string& out, std::string_view input, const ByteSet& set) {
  for (char c : input) append_percent_encoded(out, static_cast<unsigned char>(c), set);
}

}  // namespace fw::url::detail
