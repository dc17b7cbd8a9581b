// An opened secret-store entry: the Secret Service connection and the entry's attributes.
#pragma once

#include <expected>
#include <string>

#include "detail/glib_ptr.h"
#include "vault_key.h"

namespace orvik::signin::detail {

class VaultEntry {
 public:
  VaultEntry(GObjectPtr<SecretService> service, const VaultKey& key);

  [[nodiscard]] SecretService* service() const noexcept { return service_.get(); }
  // The attributes that name the entry: `service` and `account`, nothing else.
  [[nodiscard]] GHashTable* attributes() const noexcept { return attributes_.get(); }

 private:
  GObjectPtr<SecretService> service_;
  GHashTablePtr attributes_;  // owns copies of its keys and values
};

// Connects to the Secret Service on the session bus; reads and changes nothing.
[[nodiscard]] std::expected<VaultEntry, std::string> vault_entry(const VaultKey& key);

// The schema the entry is filed under. It names the two attributes and matches no schema
// name, so entries written by any client with the same attributes are found.
[[nodiscard]] const SecretSchema* vault_schema() noexcept;

}  // namespace orvik::signin::detail
