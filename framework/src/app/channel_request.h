// A page's command request, parsed once from the text the page API posts.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "framework/app/json.h"

namespace fw::detail {

struct ChannelRequest {
  std::string cmd;
  Json args;  // always an object
  std::string key;
};

// {"cmd": string, "args": object, "key": string}; anything else is refused with a short text.
[[nodiscard]] std::expected<ChannelRequest, std::string> parse_channel_request(std::string_view text);

// Compares in time that depends only on the lengths.
[[nodiscard]] bool keys_equal(std::string_view presented, std::string_view expected) noexcept;

}  // namespace fw::detail
