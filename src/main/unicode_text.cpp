/*
 * Lower-cases UTF-8 through ICU and reads environment variables as checked UTF-8. Lower-casing
 * never reports an error: when ICU fails, the caller gets the text back unchanged.
 */
#include "unicode_text.h"

#include "framework/text/utf8.h"

#include <unicode/ucasemap.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace orvik::shell {
namespace {

struct CaseMapClose {
  void operator()(UCaseMap* map) const noexcept { ucasemap_close(map); }
};

}  // namespace

std::string to_unicode_lower(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // The root locale: no Turkish dotless i or other locale-specific mappings.
  const std::unique_ptr<UCaseMap, CaseMapClose> map(ucasemap_open("", U_FOLD_CASE_DEFAULT, &status));
  if (U_FAILURE(status)) return std::string(text);
  // Lower-casing can lengthen UTF-8 text, so a little room is added; the guess need not be right.
  std::string out(text.size() + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    status = U_ZERO_ERROR;
    const std::int32_t written =
        ucasemap_utf8ToLower(map.get(), out.data(), static_cast<std::int32_t>(out.size()),
                             text.data(), static_cast<std::int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      // On overflow ICU returns the full length needed, so the second attempt has a buffer that
      // fits.
      out.resize(static_cast<std::size_t>(written));
      continue;
    }
    if (U_FAILURE(status)) return std::string(text);
    out.resize(static_cast<std::size_t>(written));
    return out;
  }
  return std::string(text);
}

std::optional<std::string> env_text(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  // Copied at once, because a later setenv may invalidate the pointer from getenv.
  std::string text(value);
  if (!fw::text::is_valid_utf8(text)) return std::nullopt;
  return text;
}

}  // namespace orvik::shell
