#include "request_text.h"

#include <algorithm>
#include <cstdint>

#include "framework/app/page_api.h"
#include "framework/glib/gunique.h"

namespace fw::detail {
namespace {

// The UI process's own JavaScript context runs no page script, so the string methods called
// here are the engine's.
glib::GRef<JSCValue> call_method(JSCValue* value, const char* method, std::size_t a) {
  return glib::GRef<JSCValue>::adopt(jsc_value_object_invoke_method(
      value, method, G_TYPE_UINT, static_cast<guint>(a), G_TYPE_NONE));
}

glib::GRef<JSCValue> call_method(JSCValue* value, const char* method, std::size_t a, std::size_t b) {
  return glib::GRef<JSCValue>::adopt(jsc_value_object_invoke_method(
      value, method, G_TYPE_UINT, static_cast<guint>(a), G_TYPE_UINT, static_cast<guint>(b), G_TYPE_NONE));
}

std::expected<std::string, std::string> to_utf8(JSCValue* value) {
  if (value == nullptr || !jsc_value_is_string(value))
    return std::unexpected(std::string("invalid request: unreadable"));
  const glib::GCharPtr text(jsc_value_to_string(value));
  if (!text) return std::unexpected(std::string("invalid request: unreadable"));
  return std::string(text.get());
}

}  // namespace

std::expected<RequestText, std::string> RequestText::open(JSCValue* value) {
  if (!jsc_value_is_string(value)) return std::unexpected(std::string("invalid request: expected a string"));
  const auto length = glib::GRef<JSCValue>::adopt(jsc_value_object_get_property(value, "length"));
  if (!length || !jsc_value_is_number(length.get()))
    return std::unexpected(std::string("invalid request: unreadable"));
  const double units = jsc_value_to_double(length.get());
  if (!(units >= 0) || units > static_cast<double>(page_api::kMaxRequestBytes))
    return std::unexpected(std::string("invalid request: too large"));
  return RequestText(glib::GRef<JSCValue>::ref(value), static_cast<std::size_t>(units));
}

std::expected<std::string, std::string> RequestText::slice(std::size_t from, std::size_t to) const {
  if (from == 0 && to >= length_) return to_utf8(value_.get());
  return to_utf8(call_method(value_.get(), "substring", from, to).get());
}

std::size_t RequestText::slice_end(std::size_t wanted) const {
  if (wanted >= length_ || wanted == 0) return std::min(wanted, length_);
  const auto unit = call_method(value_.get(), "charCodeAt", wanted - 1);
  const std::int32_t code = unit ? jsc_value_to_int32(unit.get()) : 0;
  const bool high_surrogate = code >= 0xD800 && code <= 0xDBFF;
  return high_surrogate ? wanted - 1 : wanted;
}

}  // namespace fw::detail
