// Withdrawing the shared sign-in for every shell of the user.
#pragma once

#include <expected>

#include "signin_failure.h"
#include "signin_store.h"

namespace orvik::signin {

// Under the device lock: tells the server to end the session everywhere (when there is a
// record), deletes the record and writes a newer signed-out-at marker, which every running
// shell then answers. True when a record was removed, false when there was none. Fails with
// busy (lock, or a marker that cannot be written) or no_vault (secret store); writes no log
// line of its own.
[[nodiscard]] std::expected<bool, SigninFailure> sign_out_everywhere(SigninStore& store);

}  // namespace orvik::signin
