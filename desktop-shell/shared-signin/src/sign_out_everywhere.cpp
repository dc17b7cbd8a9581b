#include "sign_out_everywhere.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "device_lock.h"
#include "net/signin_calls.h"
#include "now_ms.h"
#include "signed_out_marker.h"
#include "vault.h"

namespace orvik::signin {
namespace {

// The marker only grows: at least one more than the stored stamp, also when the clock stands
// behind it or two sign-outs fall in one millisecond.
std::int64_t next_marker(std::int64_t stored) noexcept {
  // NOTE: saturates instead of overflowing, so that a stamp at the very top of the range
  // cannot wrap around to a value older than every other.
  const std::int64_t after_stored =
      stored == std::numeric_limits<std::int64_t>::max() ? stored : stored + 1;
  return std::max(now_ms(), after_stored);
}

// False when the marker could not be written (a full disk, say): it then still holds its old
// value, and no other shell would notice this sign-out.
bool advance_marker(const std::filesystem::path& dir) noexcept {
  try {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return write_signed_out_at(dir, next_marker(read_signed_out_at(dir))).has_value();
  } catch (...) {
    return false;  // out of memory, like any other failure to write it
  }
}

}  // namespace

std::expected<bool, SigninFailure> sign_out_everywhere(SigninStore& store) {
  auto lock = acquire_device_lock(store.dir, store.lock_wait);
  if (!lock) return std::unexpected(SigninFailure::busy());
  const auto record = read_shared_record(store);
  if (!record) {
    release_device_lock(*lock);
    return std::unexpected(SigninFailure::no_vault());
  }
  if (*record) send_logout_everywhere(store.http, (*record)->refresh_token);
  if (!vault_delete(store.vault)) {
    release_device_lock(*lock);
    return std::unexpected(SigninFailure::no_vault());
  }
  // NOTE: a marker that cannot be written is a file-system error in the sign-in directory,
  // which is reported as busy like those of the lock: the user learns that the sign-out did
  // not reach the other shells and can try again.
  const bool marked = advance_marker(store.dir);
  release_device_lock(*lock);
  if (!marked) return std::unexpected(SigninFailure::busy());
  return record->has_value();
}

}  // namespace orvik::signin
