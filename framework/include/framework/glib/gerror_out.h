// An owned GError that GLib functions write through their GError** parameter:
//
//   fw::glib::GErrorOut error;
//   if (!g_file_get_contents(path, &data, &size, error)) return std::unexpected(error.message());
#pragma once

#include <glib.h>

#include <string>
#include <utility>

namespace fw::glib {

class GErrorOut {
 public:
  GErrorOut() noexcept = default;
  GErrorOut(const GErrorOut&) = delete;
  GErrorOut& operator=(const GErrorOut&) = delete;
  GErrorOut(GErrorOut&& other) noexcept : error_(std::exchange(other.error_, nullptr)) {}
  GErrorOut& operator=(GErrorOut&& other) noexcept {
    if (this != &other) {
      reset();
      error_ = std::exchange(other.error_, nullptr);
    }
    return *this;
  }
  ~GErrorOut() { reset(); }

  // The out-parameter; a previous error is freed first, so one GErrorOut can be reused.
  [[nodiscard]] GError** out() noexcept {
    reset();
    return &error_;
  }
  operator GError**() noexcept { return out(); }

  // NOTE: a non-const overload too, so that `if (error)` on a mutable GErrorOut tests the error
  // instead of converting through `operator GError**()`, which would clear it.
  explicit operator bool() const noexcept { return error_ != nullptr; }
  explicit operator bool() noexcept { return error_ != nullptr; }
  [[nodiscard]] const GError* get() const noexcept { return error_; }
  [[nodiscard]] bool matches(GQuark domain, int code) const noexcept {
    return error_ != nullptr && g_error_matches(error_, domain, code);
  }
  // The error's message, or `fallback` when no error was set.
  [[nodiscard]] std::string message(const char* fallback = "unknown error") const {
    return error_ != nullptr && error_->message != nullptr ? std::string(error_->message)
                                                           : std::string(fallback);
  }
  // Gives the GError to the caller.
  [[nodiscard]] GError* release() noexcept { return std::exchange(error_, nullptr); }
  void reset() noexcept {
    if (GError* old = std::exchange(error_, nullptr); old != nullptr) g_error_free(old);
  }

 private:
  GError* error_ = nullptr;
};

}  // namespace fw::glib
