// Request bodies of the sign-in calls.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace orvik::signin::detail {

// Compact text; nlohmann::json keeps object keys sorted, which is the order the server gets.
// Text that is not UTF-8 is replaced rather than thrown over.
[[nodiscard]] inline std::string json_body(const nlohmann::json& body) {
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The string member `key` of `value`, when `value` is an object that has one.
[[nodiscard]] inline const std::string* string_member(const nlohmann::json& value,
                                                      std::string_view key) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(key);
  if (found == value.end() || !found->is_string()) return nullptr;
  return &found->get_ref<const std::string&>();
}

}  // namespace orvik::signin::detail
