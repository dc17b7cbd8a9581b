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
// Largest request text the channel accepts.
inline constexpr std::size_t kMaxRequestBytes = 64 * 1024 * 1024;

}  // namespace fw::page_api
