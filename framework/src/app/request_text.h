// A page's request text as JavaScriptCore holds it. It is converted to UTF-8 only as far as the
// channel asks, so a text refused for its key costs the same however long it is. GTK thread only.
#pragma once

#include <jsc/jsc.h>

#include <cstddef>
#include <expected>
#include <string>

#include "framework/glib/gref.h"

namespace fw::detail {

class RequestText {
 public:
  // Refuses a value that is not a string, and one with more UTF-16 code units than a request
  // may have bytes (each unit is at least one byte of UTF-8).
  [[nodiscard]] static std::expected<RequestText, std::string> open(JSCValue* value);

  [[nodiscard]] std::size_t length() const noexcept { return length_; }  // UTF-16 code units

  // The code units [from, to) as UTF-8.
  [[nodiscard]] std::expected<std::string, std::string> slice(std::size_t from, std::size_t to) const;

  // Where a slice that should end at `wanted` ends: at most the length, and never between the
  // two halves of a surrogate pair, which would not convert on their own.
  [[nodiscard]] std::size_t slice_end(std::size_t wanted) const;

 private:
  RequestText(glib::GRef<JSCValue> value, std::size_t length) : value_(std::move(value)), length_(length) {}

  glib::GRef<JSCValue> value_;
  std::size_t length_;
};

}  // namespace fw::detail
