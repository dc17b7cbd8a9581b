// The self-update state the three update commands share: which file is being written, how
// large the page said it would be, and how much of it has arrived.
#pragma once

#include <cstdint>
#include <exception>
#include <expected>
#include <mutex>
#include <optional>
#include <string>

namespace orvik::shell {

struct UpdateState {
  // Absent until the first begin; each begin replaces it and nothing clears it.
  std::optional<std::string> path;
  std::uint64_t total = 0;     // bytes announced by the page, 0 = unknown
  std::uint64_t received = 0;  // bytes appended since the last begin
  // Set once an installer has been started; the shell is then on its way out and the download
  // stays as it was launched.
  bool launched = false;
};

// Registered empty as managed state by the setup hook and kept for the whole run.
// A holder that leaves by an exception marks the slot poisoned: the state it was changing may be
// half-written, so every later lock is refused rather than trusted.
class UpdateSlot {
 public:
  class Guard {
   public:
    Guard(Guard&& other) noexcept
        : slot_(other.slot_), lock_(std::move(other.lock_)), exceptions_(other.exceptions_) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard& operator=(Guard&&) = delete;
    ~Guard() {
      if (lock_.owns_lock() && std::uncaught_exceptions() > exceptions_) slot_->poisoned_ = true;
    }

    UpdateState& operator*() const noexcept { return slot_->state_; }
    UpdateState* operator->() const noexcept { return &slot_->state_; }

   private:
    friend class UpdateSlot;
    explicit Guard(UpdateSlot& slot)
        : slot_(&slot), lock_(slot.mutex_), exceptions_(std::uncaught_exceptions()) {}
    UpdateSlot* slot_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  UpdateSlot() = default;
  UpdateSlot(const UpdateSlot&) = delete;
  UpdateSlot& operator=(const UpdateSlot&) = delete;

  // The locked state, or "state poisoned" when an earlier holder failed while holding it.
  [[nodiscard]] std::expected<Guard, std::string> lock() {
    Guard guard(*this);
    if (poisoned_) return std::unexpected(std::string("state poisoned"));
    return guard;
  }

  // As `lock`, for a command that would change the update: "update already launched" once an
  // installer has been started.
  [[nodiscard]] std::expected<Guard, std::string> lock_unlaunched() {
    auto guard = lock();
    if (guard && (*guard)->launched) return std::unexpected(std::string("update already launched"));
    return guard;
  }

 private:
  std::mutex mutex_;
  UpdateState state_;
  bool poisoned_ = false;  // only touched with mutex_ held
};

}  // namespace orvik::shell
