/*
 * Reads typed arguments out of a command's JSON request and gives back either the value or an
 * error text that opens with the command's name. Lookups all go through find_key: required_value
 * turns an absent key into an error, while optional_value folds an absent key and a null into one
 * null pointer. The typed readers build on those two and test the JSON kind before they convert,
 * so a value of the wrong kind becomes an error text. Nothing is kept between calls.
 */
#include "framework/app/args.h"

#include <cmath>
#include <limits>

namespace fw::args {
namespace {

std::string command_prefix(const InvokeRequest& request) {
  return "command `" + request.command + "`: ";
}

std::string type_error(const Json& value, std::string_view expected) {
  std::string text = "invalid type: ";
  text.append(json_kind(value));
  text.append(", expected ");
  text.append(expected);
  return text;
}

// The pointer leads into request.args, so it holds only while the request lives and its args stay
// unchanged. Args that are not an object read as having no keys.
const Json* find_key(const InvokeRequest& request, std::string_view key) noexcept {
  if (!request.args.is_object()) return nullptr;
  const auto it = request.args.find(key);
  return it == request.args.end() ? nullptr : &*it;
}

// The float nearest to `number` as IEEE rounding gives it: beyond the float range that is an
// infinity of the same sign. A plain cast of such a double is undefined, and the argument is
// still a number the caller may send (a rate far too high is bounded like any other).
// Up to half a float step above the largest float still rounds to it, so a largest float
// printed with fewer digits (3.4028235e38) reads back.
float nearest_float(double number) noexcept {
  // NaN compares false with everything, so neither range test below would catch it.
  if (std::isnan(number)) return std::numeric_limits<float>::quiet_NaN();
  constexpr double largest = std::numeric_limits<float>::max();
  // The largest float is 2^128 - 2^104 and its step is 2^104, so half a step more gives 2^128 -
  // 2^103. That exact midpoint rounds to infinity, hence the >= below.
  constexpr double overflow = 0x1p128 - 0x1p103;  // the largest float plus half its step
  const double magnitude = std::fabs(number);
  constexpr float infinity = std::numeric_limits<float>::infinity();
  if (magnitude >= overflow) return std::signbit(number) ? -infinity : infinity;
  // Here the double lies above the largest float but less than half a step away. 3.4028235e38 is
  // such a value; it is clamped to the largest float, because casting it directly would be out of
  // range.
  if (magnitude > largest) return static_cast<float>(std::copysign(largest, number));
  return static_cast<float>(number);
}

}  // namespace

// For command `open`, key `path` and message "bad" the text is: command `open`: invalid args for
// key `path`: bad.
std::string invalid_args(const InvokeRequest& request, std::string_view key,
                         std::string_view message) {
  std::string text = command_prefix(request) + "invalid args for key `";
  text.append(key);
  text.append("`: ");
  text.append(message);
  return text;
}

std::string missing_state(const InvokeRequest& request, std::string_view key) {
  std::string text = command_prefix(request) + "state `";
  text.append(key);
  text.append("` is not managed");
  return text;
}

// Only presence is checked, so an explicit null succeeds here and is left to the caller. The
// pointer has the lifetime find_key gives it.
std::expected<const Json*, std::string> required_value(const InvokeRequest& request,
                                                       std::string_view key) {
  if (const Json* value = find_key(request, key)) return value;
  std::string text = command_prefix(request) + "missing required key `";
  text.append(key);
  text.append("`");
  return std::unexpected(std::move(text));
}

const Json* optional_value(const InvokeRequest& request, std::string_view key) noexcept {
  const Json* value = find_key(request, key);
  return value == nullptr || value->is_null() ? nullptr : value;
}

// A null is present but not a string, so it fails with the type error and not with the missing-key
// one.
std::expected<std::string, std::string> required_text(const InvokeRequest& request,
                                                      std::string_view key) {
  auto value = required_value(request, key);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_string())
    return std::unexpected(invalid_args(request, key, type_error(**value, "a string")));
  return (*value)->get<std::string>();
}

// Takes JSON true and false only; 0, 1 and "true" are type errors.
std::expected<bool, std::string> required_bool(const InvokeRequest& request, std::string_view key) {
  auto value = required_value(request, key);
  if (!value) return std::unexpected(value.error());
  if (!(*value)->is_boolean())
    return std::unexpected(invalid_args(request, key, type_error(**value, "a boolean")));
  return (*value)->get<bool>();
}

// An empty optional means absent or null. An empty string is a value and comes back as one.
std::expected<std::optional<std::string>, std::string> optional_text(const InvokeRequest& request,
                                                                     std::string_view key) {
  const Json* value = optional_value(request, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string())
    return std::unexpected(invalid_args(request, key, type_error(*value, "a string")));
  return value->get<std::string>();
}

std::expected<std::optional<bool>, std::string> optional_bool(const InvokeRequest& request,
                                                              std::string_view key) {
  const Json* value = optional_value(request, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean())
    return std::unexpected(invalid_args(request, key, type_error(*value, "a boolean")));
  return value->get<bool>();
}

// Integers are accepted as well and become doubles, so beyond 2^53 the low digits can go:
// 9007199254740993 reads as 9007199254740992.
std::expected<std::optional<double>, std::string> optional_number(const InvokeRequest& request,
                                                                  std::string_view key) {
  const Json* value = optional_value(request, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_number())
    return std::unexpected(invalid_args(request, key, type_error(*value, "a number")));
  return value->get<double>();
}

// An example of the double rounding avoided here is 2^60 + 2^36 + 1, just over halfway between two
// floats, which must round up to 2^60 + 2^37. A double drops the final 1, leaving an exact tie
// that then rounds down to 2^60.
std::expected<std::optional<float>, std::string> optional_f32(const InvokeRequest& request,
                                                              std::string_view key) {
  const Json* value = optional_value(request, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_number())
    return std::unexpected(invalid_args(request, key, type_error(*value, "a number")));
  // Integers convert straight to the nearest float; going through double first could round twice.
  if (value->is_number_unsigned()) return static_cast<float>(value->get<std::uint64_t>());
  // is_number_integer also holds for unsigned values, so the unsigned test has to come first;
  // otherwise a number above the int64 range would be read through the signed type.
  if (value->is_number_integer()) return static_cast<float>(value->get<std::int64_t>());
  return nearest_float(value->get<double>());
}

// Goes by how the number is stored, not by whether it is whole: 5 is accepted, -1 is an invalid
// value, and 5.0 is refused as floating point.
std::expected<std::optional<std::uint64_t>, std::string> optional_u64(const InvokeRequest& request,
                                                                      std::string_view key) {
  const Json* value = optional_value(request, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_number_unsigned()) return value->get<std::uint64_t>();
  // A signed integer is not necessarily negative, so its sign decides here and not its storage
  // kind.
  if (value->is_number_integer()) {
    const auto number = value->get<std::int64_t>();
    if (number >= 0) return static_cast<std::uint64_t>(number);
    return std::unexpected(invalid_args(
        request, key, "invalid value: integer `" + std::to_string(number) + "`, expected u64"));
  }
  if (value->is_number_float())
    return std::unexpected(invalid_args(
        request, key, "invalid type: floating point `" + dump_json(*value) + "`, expected u64"));
  return std::unexpected(invalid_args(request, key, type_error(*value, "u64")));
}

std::expected<std::uint64_t, std::string> required_u64(const InvokeRequest& request,
                                                      std::string_view key) {
  auto present = required_value(request, key);
  if (!present) return std::unexpected(present.error());
  // optional_u64 reports null as an empty optional, not as an error. Null is therefore refused
  // first; without this test the last line would dereference an empty optional.
  if ((*present)->is_null())
    return std::unexpected(invalid_args(request, key, type_error(**present, "u64")));
  auto value = optional_u64(request, key);
  if (!value) return std::unexpected(value.error());
  // The outer dereference opens the expected and the inner one the optional, which is filled
  // because absent and null have both been ruled out.
  return **value;
}

// Same rules as optional_u64, with the range test on the unsigned side: negative numbers pass, and
// 5.0 is refused.
std::expected<std::optional<std::int64_t>, std::string> optional_i64(const InvokeRequest& request,
                                                                     std::string_view key) {
  const Json* value = optional_value(request, key);
  if (value == nullptr) return std::nullopt;
  if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<std::int64_t>();
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    // The comparison is made in unsigned arithmetic before any cast. 9223372036854775807 still
    // passes, while 9223372036854775808 is refused instead of wrapping to a negative number.
    if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return static_cast<std::int64_t>(number);
    return std::unexpected(invalid_args(
        request, key, "invalid value: integer `" + std::to_string(number) + "`, expected i64"));
  }
  if (value->is_number_float())
    return std::unexpected(invalid_args(
        request, key, "invalid type: floating point `" + dump_json(*value) + "`, expected i64"));
  return std::unexpected(invalid_args(request, key, type_error(*value, "i64")));
}

// Returns its own Window object, so the result does not depend on the request staying alive.
std::expected<Window, std::string> calling_window(const InvokeRequest& request) {
  if (request.window) return *request.window;
  return std::unexpected(command_prefix(request) + "the request did not come from a window");
}

}  // namespace fw::args

