// The secret-store entry of the shared record, in the desktop's Secret Service. Failures are
// the store's own descriptions; callers report them as SigninFailure::no_vault(). Each
// operation gives up after 5 s: a Secret Service that does not answer by then fails it like
// one that cannot be reached.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "vault_key.h"

namespace orvik::signin {

// The entry's secret, or nothing when there is no entry.
[[nodiscard]] std::expected<std::optional<std::string>, std::string> vault_read(
    const VaultKey& key);

// Sets `secret` as the entry's secret, creating the entry or replacing its secret.
[[nodiscard]] std::expected<void, std::string> vault_store(const VaultKey& key,
                                                           std::string_view secret);

// Deletes the entry; no entry at all is success.
[[nodiscard]] std::expected<void, std::string> vault_delete(const VaultKey& key);

}  // namespace orvik::signin
