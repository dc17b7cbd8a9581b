// The start-up sign-in: before the main window opens, hand the shared session to the page
// through a fresh one-time ticket, or fall back to the page's own sign-in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "signin_store.h"

namespace orvik::signin {

// Why the page has to sign in by itself; the values are the log's reason codes.
enum class OwnSigninReason : std::uint8_t {
  no_record = 0,  // no shared record
  refused = 1,    // the server refused the refresh or the new access token; record deleted
  offline = 2,    // a call could not be completed or its reply was unusable
  busy = 3,       // the device lock was not taken within its wait
  no_vault = 4,   // the secret store failed, or the rotated token is no valid record token
};

// "no-record", "refused", "offline", "busy" or "no-vault".
[[nodiscard]] std::string_view own_signin_reason_text(OwnSigninReason reason) noexcept;

struct StartupSignin {
  std::string window_address;                 // the hand-off address or the start address
  std::optional<OwnSigninReason> own_signin;  // empty when the session is handed over
};

// The whole start-up sign-in with `store`: stamps LAST_SEEN_SIGNED_OUT_AT with the current
// marker, refreshes and rotates the shared record under the device lock, mints a ticket and
// builds the hand-off address (on the store's server) with `start_address` as return path.
// Writes its one log line. Never fails.
[[nodiscard]] StartupSignin run_startup_signin(SigninStore& store, std::string_view start_address);

// run_startup_signin with a store of its own (make_signin_store()); the window address.
[[nodiscard]] std::string startup_signin(std::string_view start_address);

}  // namespace orvik::signin
