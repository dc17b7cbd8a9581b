#include "startup_signin.h"

#include <expected>

#include "device_lock.h"
#include "last_seen_signed_out_at.h"
#include "net/signin_calls.h"
#include "signed_out_marker.h"
#include "signin_log.h"
#include "url/sanitize_next_path.h"
#include "url/session_handoff_url.h"
#include "vault.h"

namespace orvik::signin {
namespace {

// A server refusal leaves a record nobody can use any more; the next start reads none.
OwnSigninReason forget_refused_record(const SigninStore& store) {
  (void)vault_delete(store.vault);
  return OwnSigninReason::refused;
}

OwnSigninReason reason_of(NetFailure failure, const SigninStore& store) {
  return failure == NetFailure::refused ? forget_refused_record(store) : OwnSigninReason::offline;
}

// Steps under the lock. Yields the ticket, or why the page signs in by itself.
std::expected<std::string, OwnSigninReason> hand_over_session(SigninStore& store) {
  const auto record = read_shared_record(store);
  if (!record) return std::unexpected(OwnSigninReason::no_vault);
  if (!*record) return std::unexpected(OwnSigninReason::no_record);

  const auto refreshed = refresh_session(store.http, (*record)->refresh_token);
  if (!refreshed) return std::unexpected(reason_of(refreshed.error(), store));

  // From here on only the rotated token is valid, whether or not a ticket follows.
  const auto rotated = new_shared_record((*record)->user_id, refreshed->refresh_token);
  if (!rotated) return std::unexpected(OwnSigninReason::no_vault);
  if (!vault_store(store.vault, shared_record_to_json(*rotated))) {
    return std::unexpected(OwnSigninReason::no_vault);
  }

  auto ticket = mint_ticket(store.http, refreshed->token);
  if (!ticket) return std::unexpected(reason_of(ticket.error(), store));
  return std::move(*ticket);
}

std::expected<std::string, OwnSigninReason> locked_hand_over(SigninStore& store) {
  auto lock = acquire_device_lock(store.dir, store.lock_wait);
  if (!lock) return std::unexpected(OwnSigninReason::busy);
  auto ticket = hand_over_session(store);
  release_device_lock(*lock);
  return ticket;
}

}  // namespace

std::string_view own_signin_reason_text(OwnSigninReason reason) noexcept {
  switch (reason) {
    case OwnSigninReason::no_record:
      return "no-record";
    case OwnSigninReason::refused:
      return "refused";
    case OwnSigninReason::offline:
      return "offline";
    case OwnSigninReason::busy:
      return "busy";
    case OwnSigninReason::no_vault:
      break;
  }
  return "no-vault";
}

StartupSignin run_startup_signin(SigninStore& store, std::string_view start_address) {
  // Before the lock and whatever follows: a sign-out that happened before this start is not
  // one for the watch to answer.
  LAST_SEEN_SIGNED_OUT_AT.exchange(read_signed_out_at(store.dir));

  auto ticket = locked_hand_over(store);
  if (!ticket) {
    signin_log("start: own sign-in (" + std::string(own_signin_reason_text(ticket.error())) + ")");
    return {std::string(start_address), ticket.error()};
  }
  std::string address = session_handoff_url(*ticket, sanitize_next_path(start_address),
                                             store.http.base_url());
  signin_log("start: shared session \u2192 ticket hand-off");
  return {std::move(address), std::nullopt};
}

std::string startup_signin(std::string_view start_address) {
  SigninStore store = make_signin_store();
  return run_startup_signin(store, start_address).window_address;
}

}  // namespace orvik::signin
