// Domain to ASCII through libidn2's UTS #46 processing in non-transitional mode.
#include <idn2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "code_points.h"
#include "host.h"
#include "punycode.h"

namespace fw::url::detail {
namespace {

// NOTE: libidn2's A-label round trip re-checks its own output with the stricter rules of host
// names (letters, digits, hyphens), which UTS #46 without its STD3 rules does not have; the
// host parser checks forbidden code points itself afterwards.
constexpr int kIdnaFlags = IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL | IDN2_NO_ALABEL_ROUNDTRIP;

struct Idn2Free {
  void operator()(char* p) const noexcept { idn2_free(p); }
};

// The label separators of UTS #46: U+002E, U+3002, U+FF0E and U+FF61 all map to ".".
std::size_t separator_length(std::string_view s, std::size_t i) {
  if (s[i] == '.') return 1;
  if (i + 3 > s.size()) return 0;
  const auto b0 = static_cast<unsigned char>(s[i]);
  const auto b1 = static_cast<unsigned char>(s[i + 1]);
  const auto b2 = static_cast<unsigned char>(s[i + 2]);
  if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x82) return 3;                 // U+3002
  if (b0 == 0xEF && b1 == 0xBC && b2 == 0x8E) return 3;                 // U+FF0E
  if (b0 == 0xEF && b1 == 0xBD && b2 == 0xA1) return 3;                 // U+FF61
  return 0;
}

bool is_ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && to_lower(label[0]) == 'x' && to_lower(label[1]) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

// One label through libidn2: mapping, normalization, validity checks and Punycode.
bool label_to_ascii(std::string_view label, std::string& out) {
  // U+0000 is a forbidden domain code point, and libidn2 would read it as the end of the label.
  if (label.find('\0') != std::string_view::npos) return false;
  const std::string terminated(label);
  char* raw = nullptr;
  const int rc = idn2_lookup_u8(reinterpret_cast<const std::uint8_t*>(terminated.c_str()),
                                reinterpret_cast<std::uint8_t**>(&raw),
                                kIdnaFlags);
  const std::unique_ptr<char, Idn2Free> result(raw);
  if (rc != IDN2_OK || !result) return false;
  out.append(result.get());
  return true;
}

// An "xn--" label is valid when its Punycode decodes to a label that converts back to it.
// NOTE: libidn2's own A-label checks refuse labels that its U-label conversion produces (with
// non-LDH ASCII in them, for one); going through the U-label keeps both directions in step, so
// every host the parser serializes parses again to itself.
bool ace_label_is_valid(std::string_view label) {
  const auto decoded = punycode_decode_to_utf8(label.substr(4));
  if (!decoded || decoded->empty() || is_ascii(*decoded)) return false;
  std::string converted;
  if (!label_to_ascii(*decoded, converted)) return false;
  if (converted.size() != label.size()) return false;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (converted[i] != to_lower(label[i])) return false;
  }
  return true;
}

}  // namespace

// URL Standard #concept-domain-to-ascii (the non-ASCII branch of step 6)
bool domain_to_ascii_unicode(std::string_view domain, std::string& out) {
  // NOTE: libidn2 enforces DNS length limits on whole domains, which the URL parser does not;
  // going label by label keeps long domains working.
  std::size_t start = 0;
  for (std::size_t i = 0;; ) {
    const std::size_t sep = i < domain.size() ? separator_length(domain, i) : 0;
    if (i < domain.size() && sep == 0) {
      ++i;
      continue;
    }
    const std::string_view label = domain.substr(start, i - start);
    if (is_ascii(label)) {
      if (starts_with_ace_prefix(label) && !ace_label_is_valid(label)) return false;
      for (char c : label) out.push_back(to_lower(c));
    } else if (!label_to_ascii(label, out)) {
      return false;
    }
    if (i >= domain.size()) break;
    out.push_back('.');
    i += sep;
    start = i;
  }
  return true;
}

bool ascii_domain_is_valid(std::string_view lowered) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = lowered.find('.', start);
    const std::string_view label = lowered.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (starts_with_ace_prefix(label) && !ace_label_is_valid(label)) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace fw::url::detail
