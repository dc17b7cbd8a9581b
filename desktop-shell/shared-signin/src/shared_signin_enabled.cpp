#include "shared_signin_enabled.h"

#include <cstdlib>
#include <string_view>

#include "utf8_text.h"

namespace orvik::signin {

bool shared_signin_enabled() {
  const char* raw = std::getenv("ORVIK_SHARED_SIGNIN");
  if (raw == nullptr) return true;
  const std::string_view value(raw);
  if (!is_valid_utf8(value)) return true;
  return trim_unicode_whitespace(value) != "0";
}

}  // namespace orvik::signin
