// The forgiving base64 reading of update chunks: white space anywhere, the first "=" ends the
// input, no padding or length rule; any other byte outside the alphabet is refused.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::shell {

// Appends the decoded bytes of `text` to `out`. Error: "bad base64", with `out` unchanged.
[[nodiscard]] std::expected<void, std::string> decode_lenient_base64(
    std::string_view text, std::vector<unsigned char>& out);

}  // namespace orvik::shell
