// The time limit of one secret-store operation. Every Secret Service call of the operation
// takes cancellable(), which is cancelled when the limit runs out: a Secret Service that stops
// answering then fails the operation like an unreachable one, instead of holding the caller
// (and perhaps the device lock) for the bus's own 25 s per call.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <expected>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "framework/glib/gref.h"

namespace orvik::signin::detail {

inline constexpr std::chrono::milliseconds VAULT_OPERATION_LIMIT = std::chrono::seconds(5);

class VaultDeadline {
 public:
  // Starts the clock; a thread that cannot be started is the error.
  [[nodiscard]] static std::expected<std::unique_ptr<VaultDeadline>, std::string> start(
      std::chrono::milliseconds limit = VAULT_OPERATION_LIMIT);

  VaultDeadline(const VaultDeadline&) = delete;
  VaultDeadline& operator=(const VaultDeadline&) = delete;
  ~VaultDeadline();  // stops the clock

  [[nodiscard]] GCancellable* cancellable() const noexcept { return cancellable_.get(); }
  // True once the limit has run out.
  [[nodiscard]] bool expired() const noexcept;

 private:
  VaultDeadline();

  fw::glib::GRef<GCancellable> cancellable_;
  std::mutex mutex_;
  std::condition_variable_any stopped_;
  std::jthread clock_;
};

}  // namespace orvik::signin::detail
