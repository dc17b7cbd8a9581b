// The JSON value of the framework: compact output, object keys kept in insertion order.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace fw {

using Json = nlohmann::ordered_json;

// Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
[[nodiscard]] std::string dump_json(const Json& value);

// Parses a JSON text without throwing; std::nullopt when it is not valid JSON.
[[nodiscard]] std::optional<Json> parse_json(std::string_view text);

// "null", "boolean", "number", "string", "array", "object": for error texts.
[[nodiscard]] std::string_view json_kind(const Json& value) noexcept;

}  // namespace fw
