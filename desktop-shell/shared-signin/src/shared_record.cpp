#include "shared_record.h"

#include <algorithm>
#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "detail/json_text.h"
#include "now_ms.h"

namespace orvik::signin {
namespace {

using Json = nlohmann::json;

constexpr bool is_ascii_alnum(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

constexpr bool is_user_id_char(char c) noexcept { return is_ascii_alnum(c) || c == '_' || c == '-'; }

constexpr bool is_token_char(char c) noexcept {
  return is_ascii_alnum(c) || std::string_view("+-./=_~").find(c) != std::string_view::npos;
}

static_assert(is_token_char('~') && is_token_char('=') && !is_token_char('%') &&
              !is_token_char(' ') && !is_token_char(','));

constexpr std::array<std::string_view, 4> FIELDS = {"v", "user_id", "refresh_token",
                                                    "updated_at"};

bool is_field(const std::string& key) {
  return std::ranges::find(FIELDS, key) != FIELDS.end();
}

// The four values in declaration order, from either struct form of the text.
struct Fields {
  const Json* v = nullptr;
  const Json* user_id = nullptr;
  const Json* refresh_token = nullptr;
  const Json* updated_at = nullptr;
};

std::optional<Fields> fields_of(const Json& value) {
  if (value.is_array()) {
    if (value.size() != FIELDS.size()) return std::nullopt;
    return Fields{&value[0], &value[1], &value[2], &value[3]};
  }
  if (!value.is_object()) return std::nullopt;
  const auto find = [&](std::string_view key) -> const Json* {
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
  };
  Fields fields{find("v"), find("user_id"), find("refresh_token"), find("updated_at")};
  if (!fields.v || !fields.user_id || !fields.refresh_token || !fields.updated_at) {
    return std::nullopt;
  }
  return fields;
}

std::optional<std::uint8_t> as_u8(const Json& value) {
  if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 255) {
    return static_cast<std::uint8_t>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    const auto number = value.get<std::int64_t>();
    if (number >= 0 && number <= 255) return static_cast<std::uint8_t>(number);
  }
  return std::nullopt;
}

std::optional<std::int64_t> as_i64(const Json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// The JSON reader keeps the last of two equal keys; the record's reader refuses them, so a
// duplicate field of the top-level object is noted while parsing. A text that opens with a
// byte-order mark holds more than white space around its value.
std::optional<Json> parse_without_duplicate_fields(std::string_view text) {
  if (detail::starts_with_byte_order_mark(text)) return std::nullopt;
  bool duplicate = false;
  std::vector<std::string> seen;
  const Json::parser_callback_t note_keys = [&](int depth, Json::parse_event_t event,
                                                Json& parsed) {
    if (event == Json::parse_event_t::key && depth == 1 && parsed.is_string()) {
      const auto& key = parsed.get_ref<const std::string&>();
      if (is_field(key)) {
        if (std::ranges::find(seen, key) != seen.end()) duplicate = true;
        seen.push_back(key);
      }
    }
    return true;
  };
  Json value = Json::parse(text.begin(), text.end(), note_keys, /*allow_exceptions=*/false);
  if (value.is_discarded() || duplicate) return std::nullopt;
  return value;
}

}  // namespace

bool is_valid_user_id(std::string_view user_id) noexcept {
  return !user_id.empty() && user_id.size() <= 64 && std::ranges::all_of(user_id, is_user_id_char);
}

bool has_non_token_byte(std::string_view text) noexcept {
  return !std::ranges::all_of(text, is_token_char);
}

bool is_valid_refresh_token(std::string_view token) noexcept {
  return token.size() >= 16 && token.size() <= 4096 && !has_non_token_byte(token);
}

std::optional<SharedRecord> new_shared_record(std::string_view user_id,
                                              std::string_view refresh_token) {
  if (!is_valid_user_id(user_id) || !is_valid_refresh_token(refresh_token)) return std::nullopt;
  return SharedRecord{1, std::string(user_id), std::string(refresh_token), now_ms()};
}

std::string shared_record_to_json(const SharedRecord& record) {
  nlohmann::ordered_json json;
  json["v"] = record.v;
  json["user_id"] = record.user_id;
  json["refresh_token"] = record.refresh_token;
  json["updated_at"] = record.updated_at;
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<SharedRecord> shared_record_from_json(std::string_view secret) {
  try {
    const auto value = parse_without_duplicate_fields(secret);
    if (!value) return std::nullopt;
    const auto fields = fields_of(*value);
    if (!fields || !fields->user_id->is_string() || !fields->refresh_token->is_string()) {
      return std::nullopt;
    }
    const auto v = as_u8(*fields->v);
    const auto updated_at = as_i64(*fields->updated_at);
    if (!v || !updated_at || *v != 1) return std::nullopt;
    SharedRecord record{*v, fields->user_id->get<std::string>(),
                        fields->refresh_token->get<std::string>(), *updated_at};
    if (!is_valid_user_id(record.user_id) || !is_valid_refresh_token(record.refresh_token)) {
      return std::nullopt;
    }
    return record;
  } catch (const std::exception&) {
    return std::nullopt;  // only out of memory gets here
  }
}

}  // namespace orvik::signin
