// The per-run invoke key that pages present with every command.
#pragma once

#include <expected>
#include <string>

namespace fw::detail {

// 32 bytes from the operating system's random source, as 64 lowercase hex digits.
[[nodiscard]] std::expected<std::string, std::string> draw_invoke_key();

}  // namespace fw::detail
