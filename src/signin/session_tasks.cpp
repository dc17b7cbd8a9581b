// The mint and share jobs: both end in storing the session of a ticket as the shared record.
#include <string_view>

#include "device_lock.h"
#include "net/signin_calls.h"
#include "shared_record.h"
#include "signin_failure.h"
#include "signin_log.h"
#include "signin_store.h"
#include "signin_tasks.h"
#include "framework/text/utf8.h"
#include "vault.h"

namespace orvik::shell {
namespace {

using signin::SigninFailure;
using Outcome = std::expected<void, SigninFailure>;

// Exchanges `ticket` for a client session and stores its user and refresh token as the shared
// record; the session's access token is not kept. Runs under the device lock.
Outcome store_session_of(signin::SigninStore& store, std::string_view ticket) {
  const auto session = signin::exchange_ticket(store.http, ticket);
  if (!session) return std::unexpected(signin::to_signin_failure(session.error()));
  const auto record = signin::new_shared_record(session->user_id, session->refresh_token);
  if (!record) return std::unexpected(SigninFailure::no_vault());
  if (!signin::vault_store(store.vault, signin::shared_record_to_json(*record))) {
    return std::unexpected(SigninFailure::no_vault());
  }
  return {};
}

Outcome mint_under_lock(signin::SigninStore& store, std::string_view access) {
  const auto ticket = signin::mint_ticket(store.http, access);
  if (!ticket) return std::unexpected(signin::to_signin_failure(ticket.error()));
  return store_session_of(store, *ticket);
}

// The common frame of both jobs: the blank test before any lock, then `work` under the lock.
// The store (and its client) lives only inside this call, so it is gone before the log line.
template <class Work>
Outcome with_store_and_lock(const std::filesystem::path& dir, std::string_view text,
                            SigninFailure when_blank, Work work) {
  auto store = signin::make_signin_store(dir);
  if (fw::text::is_blank(text)) return std::unexpected(when_blank);
  auto lock = signin::acquire_device_lock(store.dir, store.lock_wait);
  if (!lock) return std::unexpected(SigninFailure::busy());
  const Outcome outcome = work(store, text);
  signin::release_device_lock(*lock);
  return outcome;
}

SigninJobResult logged(std::string_view prefix, const Outcome& outcome) {
  std::string line(prefix);
  if (!outcome) {
    const std::string word(outcome.error().word());
    signin::signin_log(line.append(word));
    return std::unexpected(word);
  }
  signin::signin_log(line.append("shared record written"));
  return true;
}

}  // namespace

SigninJobResult signin_mint_task(const std::filesystem::path& dir, const std::string& access) {
  return logged("mint: ", with_store_and_lock(dir, access, SigninFailure::bad_token(), mint_under_lock));
}

SigninJobResult signin_share_task(const std::filesystem::path& dir, const std::string& ticket) {
  return logged("adopt: ",
                with_store_and_lock(dir, ticket, SigninFailure::bad_ticket(), store_session_of));
}

}  // namespace orvik::shell
