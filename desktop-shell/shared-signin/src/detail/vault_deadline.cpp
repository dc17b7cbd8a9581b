#include "detail/vault_deadline.h"

#include <system_error>

namespace orvik::signin::detail {

VaultDeadline::VaultDeadline() : cancellable_(fw::glib::GRef<GCancellable>::adopt(g_cancellable_new())) {}

std::expected<std::unique_ptr<VaultDeadline>, std::string> VaultDeadline::start(
    std::chrono::milliseconds limit) {
  std::unique_ptr<VaultDeadline> deadline(new VaultDeadline());
  VaultDeadline* self = deadline.get();
  try {
    self->clock_ = std::jthread([self, limit](const std::stop_token& stop) {
      {
        std::unique_lock lock(self->mutex_);
        (void)self->stopped_.wait_for(lock, stop, limit, [] { return false; });
      }
      // Cancelling is safe from any thread; the calls waiting on it end with an error.
      if (!stop.stop_requested()) g_cancellable_cancel(self->cancellable_.get());
    });
  } catch (const std::system_error& error) {
    return std::unexpected(std::string("no time limit for the secret store: ") + error.what());
  }
  return deadline;
}

// The jthread member asks its clock to stop and joins it before the members it uses go.
VaultDeadline::~VaultDeadline() = default;

bool VaultDeadline::expired() const noexcept {
  return g_cancellable_is_cancelled(cancellable_.get()) != FALSE;
}

}  // namespace orvik::signin::detail
