// Brotli decompression of stored assets.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace fw::detail {

// Refuses output beyond `limit` bytes, so a damaged entry cannot exhaust memory.
[[nodiscard]] std::expected<std::string, std::string> brotli_decompress(
    std::string_view compressed, std::size_t limit = 256u * 1024 * 1024);

}  // namespace fw::detail
