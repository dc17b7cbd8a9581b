// An opened secret-store entry: the Secret Service connection, the entry's attributes and the
// time limit of the one operation that opened it.
#pragma once

#include <expected>
#include <string>

#include <libsecret/secret.h>

#include <memory>

#include "detail/vault_deadline.h"
#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"
#include "vault_key.h"

namespace fw::glib {
template <>
struct GDeleter<SecretValue> {
  void operator()(SecretValue* value) const noexcept { secret_value_unref(value); }
};
}  // namespace fw::glib

namespace orvik::signin::detail {

// A GList that owns a reference to each of its GObjects (libsecret's search results).
struct GObjectListFree {
  void operator()(GList* list) const noexcept { g_list_free_full(list, g_object_unref); }
};
using GObjectListPtr = std::unique_ptr<GList, GObjectListFree>;

class VaultEntry {
 public:
  VaultEntry(std::unique_ptr<VaultDeadline> deadline, fw::glib::GRef<SecretService> service,
             const VaultKey& key);

  [[nodiscard]] SecretService* service() const noexcept { return service_.get(); }
  // The attributes that name the entry: `service` and `account`, nothing else.
  [[nodiscard]] GHashTable* attributes() const noexcept { return attributes_.get(); }
  // For every call of the operation: cancelled when its time limit runs out.
  [[nodiscard]] GCancellable* cancellable() const noexcept { return deadline_->cancellable(); }
  [[nodiscard]] bool timed_out() const noexcept { return deadline_->expired(); }

 private:
  std::unique_ptr<VaultDeadline> deadline_;
  fw::glib::GRef<SecretService> service_;
  fw::glib::GUnique<GHashTable> attributes_;  // owns copies of its keys and values
};

// Starts the operation's time limit and connects to the Secret Service on the session bus;
// reads and changes nothing.
[[nodiscard]] std::expected<VaultEntry, std::string> vault_entry(const VaultKey& key);

// The schema the entry is filed under. It names the two attributes and matches no schema
// name, so entries written by any client with the same attributes are found.
[[nodiscard]] const SecretSchema* vault_schema() noexcept;

}  // namespace orvik::signin::detail
