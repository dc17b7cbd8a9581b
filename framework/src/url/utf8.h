// UTF-8 checks for the parser's input: bytes that are not UTF-8 are read as U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace fw::url::detail {

[[nodiscard]] bool is_valid_utf8(std::string_view bytes) noexcept;

// Appends `bytes` to `out` with each maximal invalid subsequence replaced by U+FFFD, the way a
// UTF-8 decoder reads them.
void append_replacing_invalid_utf8(std::string_view bytes, std::string& out);

}  // namespace fw::url::detail
