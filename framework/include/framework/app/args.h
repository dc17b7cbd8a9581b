// Readers of a request's arguments. Their errors name the command and the key:
//   "command `tts_speak`: missing required key `text`"
//   "command `tts_speak`: invalid args for key `rate`: invalid type: string, expected a number"
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/app/invoke.h"
#include "framework/app/json.h"

namespace fw::args {

// The value under `key`; "missing required key" when absent (null counts as present).
[[nodiscard]] std::expected<const Json*, std::string> required_value(const InvokeRequest& request,
                                                                     std::string_view key);
// The value under `key`, or nullptr when missing or null.
[[nodiscard]] const Json* optional_value(const InvokeRequest& request, std::string_view key) noexcept;

[[nodiscard]] std::expected<std::string, std::string> required_text(const InvokeRequest& request,
                                                                    std::string_view key);
// Missing or null = absent.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> optional_text(
    const InvokeRequest& request, std::string_view key);
// Only true or false; null counts as present and is refused.
[[nodiscard]] std::expected<bool, std::string> required_bool(const InvokeRequest& request,
                                                             std::string_view key);
[[nodiscard]] std::expected<std::optional<bool>, std::string> optional_bool(
    const InvokeRequest& request, std::string_view key);
// Any JSON number, converted to the nearest float (beyond the float range: an infinity).
[[nodiscard]] std::expected<std::optional<float>, std::string> optional_f32(
    const InvokeRequest& request, std::string_view key);
// Any JSON number, as a double.
[[nodiscard]] std::expected<std::optional<double>, std::string> optional_number(
    const InvokeRequest& request, std::string_view key);
// Only an integer in 0 ..= 2^64-1 (no sign, no fraction).
[[nodiscard]] std::expected<std::optional<std::uint64_t>, std::string> optional_u64(
    const InvokeRequest& request, std::string_view key);
[[nodiscard]] std::expected<std::uint64_t, std::string> required_u64(const InvokeRequest& request,
                                                                    std::string_view key);
// Only an integer in -2^63 ..= 2^63-1.
[[nodiscard]] std::expected<std::optional<std::int64_t>, std::string> optional_i64(
    const InvokeRequest& request, std::string_view key);

// The window the request came from; an error when it did not come from a window.
[[nodiscard]] std::expected<Window, std::string> calling_window(const InvokeRequest& request);

// "command `X`: invalid args for key `KEY`: MESSAGE" (for readers of other types).
[[nodiscard]] std::string invalid_args(const InvokeRequest& request, std::string_view key,
                                       std::string_view message);
// "command `X`: state `KEY` is not managed".
[[nodiscard]] std::string missing_state(const InvokeRequest& request, std::string_view key);

// The app's managed state of type T, read as the argument `key`.
template <class T>
[[nodiscard]] std::expected<std::shared_ptr<T>, std::string> state(const InvokeRequest& request,
                                                                   std::string_view key) {
  if (auto value = request.app.state<T>()) return value;
  return std::unexpected(missing_state(request, key));
}

}  // namespace fw::args
