#include "shared_signin_enabled.h"

#include <cstdlib>
#include <string_view>

#include "framework/text/utf8.h"

namespace orvik::signin {

bool shared_signin_enabled() {
  const char* raw = std::getenv("ORVIK_SHARED_SIGNIN");
  if (raw == nullptr) return true;
  const std::string_view value(raw);
  if (!fw::text::is_valid_utf8(value)) return true;
  return fw::text::trim_unicode_white_space(value) != "0";
}

}  // namespace orvik::signin
