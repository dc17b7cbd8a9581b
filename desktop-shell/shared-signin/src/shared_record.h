// The shared sign-in record that every desktop shell of the user reads from the secret store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvik::signin {

// Members in the order of the JSON keys. Only new_shared_record and shared_record_from_json
// make one, so a record always keeps its rules.
struct SharedRecord {
  std::uint8_t v = 1;          // format version, always 1
  std::string user_id;         // 1 to 64 of A-Z a-z 0-9 _ -
  std::string refresh_token;   // 16 to 4096 of A-Z a-z 0-9 + - . / = _ ~
  std::int64_t updated_at = 0; // now_ms when built; not checked when read

  friend bool operator==(const SharedRecord&, const SharedRecord&) = default;
};

[[nodiscard]] bool is_valid_user_id(std::string_view user_id) noexcept;

// True when some byte of `text` lies outside the refresh token's character set.
[[nodiscard]] bool has_non_token_byte(std::string_view text) noexcept;

[[nodiscard]] bool is_valid_refresh_token(std::string_view token) noexcept;

// A record of version 1 stamped now, or nothing when either value breaks its rule.
[[nodiscard]] std::optional<SharedRecord> new_shared_record(std::string_view user_id,
                                                            std::string_view refresh_token);

// The compact JSON object {"v":..,"user_id":..,"refresh_token":..,"updated_at":..}: the
// whole secret of the entry.
[[nodiscard]] std::string shared_record_to_json(const SharedRecord& record);

// The record held by a stored secret: an object with the four keys (any order, unknown keys
// ignored, none twice) or an array of the four values, then the record's rules. A damaged,
// foreign or outdated text is no record.
[[nodiscard]] std::optional<SharedRecord> shared_record_from_json(std::string_view secret);

}  // namespace orvik::signin
