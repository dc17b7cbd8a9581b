// A page's command request: the invoke key that leads its text, then the request as JSON.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "framework/app/json.h"

namespace fw::detail {

struct ChannelRequest {
  std::string cmd;
  Json args;  // always an object
};

// The key that leads a request text: its first page_api::kInvokeKeyLength bytes, which must all
// be lowercase hex digits. Reads nothing beyond them.
[[nodiscard]] std::expected<std::string_view, std::string> read_key_prefix(std::string_view text);

// Admits a text that starts with `expected`, compared in constant time; "invalid invoke key"
// for another key. Reads nothing beyond the key.
[[nodiscard]] std::expected<void, std::string> check_key_prefix(std::string_view text,
                                                                std::string_view expected);

// The body after the key, {"cmd": string, "args": object}; anything else is refused with a
// short text.
[[nodiscard]] std::expected<ChannelRequest, std::string> parse_channel_request(std::string_view body);

// Compares in time that depends only on the lengths.
[[nodiscard]] bool keys_equal(std::string_view presented, std::string_view expected) noexcept;

}  // namespace fw::detail
