// Names of the page side of the framework, for scripts that talk to it.
#pragma once

#include <cstddef>
#include <string_view>

namespace fw::page_api {

// The one global object of the page API on `window`.
inline constexpr std::string_view kGlobal = "__NATIVE__";
// The WebKit script message handler the page API posts its requests to.
inline constexpr std::string_view kMessageHandler = "fwipc";
// The channel-data fetch command; never subject to the access check.
inline constexpr std::string_view kChannelDataCommand = "plugin:__channel__|fetch";
// A request text is the invoke key, this many lowercase hex digits, followed by the request as
// JSON. The key leads so that the channel can refuse a text without it before reading further.
inline constexpr std::size_t kInvokeKeyLength = 64;
// Largest request text the channel accepts, in bytes of UTF-8.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024 * 1024;
// Deepest nesting of arrays and objects a request may have, the request object included.
// Copying and writing JSON values recurses once per level, so a deeper value would overflow
// the stack of whichever thread handles it.
inline constexpr std::size_t kMaxRequestDepth = 128;

}  // namespace fw::page_api
