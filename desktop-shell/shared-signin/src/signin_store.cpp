/*
 * Gathers what one sign-in operation needs into a store and reads the shared record through it,
 * keeping a secret store that fails apart from one that has no entry.
 */
#include "signin_store.h"

#include "signin_dir.h"
#include "vault.h"

namespace orvik::signin {

SigninStore make_signin_store() { return make_signin_store(signin_dir()); }

SigninStore make_signin_store(std::filesystem::path dir, std::string base_url) {
  return SigninStore{vault_key(), std::move(dir), DEVICE_LOCK_WAIT,
                     signin_http_client(std::move(base_url))};
}

std::expected<std::optional<SharedRecord>, std::string> read_shared_record(
    const SigninStore& store) {
  auto secret = vault_read(store.vault);
  if (!secret) return std::unexpected(std::move(secret.error()));
  // Success with an empty optional: a missing entry is an ordinary answer, not an error.
  if (!*secret) return std::optional<SharedRecord>{};
  return shared_record_from_json(**secret);
}

}  // namespace orvik::signin
