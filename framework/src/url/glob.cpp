#include "framework/url/glob.h"

namespace fw::url {

bool Glob::matches(std::string_view text) const noexcept { return text == pattern_; }

}  // namespace fw::url
