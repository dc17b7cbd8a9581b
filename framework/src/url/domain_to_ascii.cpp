// Domain to ASCII: Unicode ToASCII of UTS #46 through ICU, configured as the URL Standard's
// domain parser ToASCII with beStrict false.
#include <unicode/uidna.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "code_points.h"
#include "host.h"

namespace fw::url::detail {
namespace {

// CheckBidi and CheckJoiners true, Transitional_Processing false, UseSTD3ASCIIRules false.
constexpr std::uint32_t kOptions = UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                   UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE;

// ICU checks hyphens and DNS lengths unconditionally; with CheckHyphens and VerifyDnsLength
// false these errors are not errors. An empty label is one only under VerifyDnsLength (ICU does
// not flag the empty last label after a trailing dot at all); a domain that is empty as a whole
// is refused by the host parser afterwards.
constexpr std::uint32_t kIgnoredErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                         UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
                                         UIDNA_ERROR_LEADING_HYPHEN |
                                         UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// NOTE: opened once and never closed. The object is immutable and safe to share between
// threads, and a thread may still parse a URL while the process exits.
const UIDNA* uts46() {
  static const UIDNA* const idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened = uidna_openUTS46(kOptions, &status);
    return U_SUCCESS(status) ? opened : nullptr;
  }();
  return idna;
}

bool is_ascii(std::string_view s) {
  return std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// True when a label of the ASCII domain starts with "xn--" in any case.
bool has_ace_label(std::string_view domain) {
  for (std::size_t start = 0; start < domain.size();) {
    const std::string_view rest = domain.substr(start);
    if (rest.size() >= 4 && to_lower(rest[0]) == 'x' && to_lower(rest[1]) == 'n' && rest[2] == '-' &&
        rest[3] == '-') {
      return true;
    }
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return false;
    start += dot + 1;
  }
  return false;
}

// UTS #46 ToASCII of the whole domain, appended to `out`; false on an error that counts.
bool uts46_to_ascii(std::string_view domain, std::string& out) {
  const UIDNA* idna = uts46();
  constexpr auto kMaxLength = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  if (idna == nullptr || domain.size() > kMaxLength / 2) return false;
  const std::size_t start = out.size();
  // A-labels rarely outgrow twice the UTF-8 input; ICU reports the length it needs when they do.
  auto capacity = static_cast<std::int32_t>(domain.size() * 2 + 16);
  for (int attempt = 0; attempt < 2; ++attempt) {
    out.resize(start + static_cast<std::size_t>(capacity));
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<std::int32_t>(domain.size()),
                               out.data() + start, capacity, &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      capacity = length;
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~kIgnoredErrors) != 0) return false;
    out.resize(start + static_cast<std::size_t>(length));
    return true;
  }
  return false;
}

}  // namespace

// URL Standard #concept-domain-to-ascii, steps 4 to 6 with beStrict false.
bool domain_to_ascii(std::string_view domain, std::string& out) {
  // OPTIMIZATION: an ASCII domain without an "xn--" label comes out of ToASCII lowercased and
  // with no error that counts here (no right-to-left or joiner code points, nothing to decode).
  // NOTE: the current text of the URL Standard keeps every ASCII domain lowercased whatever
  // ToASCII says of it; the web-platform test vectors still expect an invalid "xn--" label to
  // fail, and we follow the vectors.
  if (is_ascii(domain) && !has_ace_label(domain)) {
    for (char c : domain) out.push_back(to_lower(c));
    return true;
  }
  return uts46_to_ascii(domain, out);
}

}  // namespace fw::url::detail
