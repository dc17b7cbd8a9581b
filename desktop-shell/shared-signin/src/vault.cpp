/*
 * Reads, stores and deletes one secret in the desktop's secret service through libsecret. Each
 * operation first opens a VaultEntry, which bundles a deadline, the service connection and the
 * lookup attributes, then searches for matching items and works on the list. The blocking calls of
 * an operation share the deadline's cancellable, so the limit covers the operation as a whole and
 * not each call. Failures come back as text, and a locked store is kept apart from a missing entry
 * wherever a read can tell.
 */
#include "vault.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "detail/vault_entry.h"
#include "framework/glib/gerror_out.h"
#include "framework/text/utf8.h"

namespace orvik::signin {
namespace {

std::string timed_out_text() {
  const auto limit = std::chrono::duration_cast<std::chrono::seconds>(detail::VAULT_OPERATION_LIMIT);
  return "the secret store did not answer within " + std::to_string(limit.count()) + " s";
}

}  // namespace

namespace detail {

// Matching goes by the two attributes alone, so entries that were saved under another schema name
// are found too. The schema is static, so the returned pointer stays valid for the life of the
// process.
const SecretSchema* vault_schema() noexcept {
  static const SecretSchema schema = {
      "org.freedesktop.Secret.Generic",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
  };
  return &schema;
}

VaultEntry::VaultEntry(std::unique_ptr<VaultDeadline> deadline,
                       fw::glib::GRef<SecretService> service, const VaultKey& key)
    : deadline_(std::move(deadline)),
      service_(std::move(service)),
      attributes_(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)) {
  // The table frees its keys and values with g_free, so it must be given copies of its own; the
  // key passed in need not outlive the entry.
  g_hash_table_insert(attributes_.get(), g_strdup("service"), g_strdup(key.service.c_str()));
  g_hash_table_insert(attributes_.get(), g_strdup("account"), g_strdup(key.account.c_str()));
}

std::expected<VaultEntry, std::string> vault_entry(const VaultKey& key) {
  // Started before connecting, so that time spent waiting for the service counts against the
  // limit.
  auto deadline = VaultDeadline::start();
  if (!deadline) return std::unexpected(std::move(deadline.error()));
  fw::glib::GErrorOut error;
  auto service = fw::glib::GRef<SecretService>::adopt(secret_service_get_sync(
      SECRET_SERVICE_OPEN_SESSION, (*deadline)->cancellable(), error.out()));
  // Comes before the null check because running out of time cancels the call, and its own error
  // would then speak only of a cancellation. A service that arrives after the limit is turned down
  // as well.
  if ((*deadline)->expired()) return std::unexpected(timed_out_text());
  if (!service) return std::unexpected(std::string("secret service: ") + error.message());
  return VaultEntry(std::move(*deadline), std::move(service), key);
}

}  // namespace detail

namespace {

using fw::glib::GErrorOut;
using detail::GObjectListPtr;
using detail::VaultEntry;

// For people browsing their keyring; lookups go by the attributes, so this text plays no part in
// finding the entry.
constexpr const char* ENTRY_LABEL = "Orvik desktop sign-in (shared by the Orvik apps)";

// Words a failed call as "what: message", except after a timeout, when the call's error would
// merely say it was cancelled.
std::unexpected<std::string> failure(const VaultEntry& entry, std::string_view what,
                                     const GErrorOut& error) {
  if (entry.timed_out()) return std::unexpected(timed_out_text());
  return std::unexpected(std::string(what) + ": " + error.message());
}

// An unlock prompt needs someone at a desktop to answer it; without one it could only fail
// or hang, so a locked store is then reported as unusable instead.
bool may_prompt() noexcept {
  // One non-empty variable is enough; an empty one counts as unset.
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// Adds unlocking to the flags only when a prompt can be answered. Otherwise locked items may come
// back still locked, which is why callers test each item before using it.
SecretSearchFlags search_flags(int extra) noexcept {
  return static_cast<SecretSearchFlags>(extra | (may_prompt() ? SECRET_SEARCH_UNLOCK : 0));
}

// Both false means that there is no default collection; `locked` has a meaning only when `exists`
// is true.
struct DefaultCollection {
  bool exists = false;
  bool locked = false;
};

std::expected<DefaultCollection, std::string> default_collection(const VaultEntry& entry) {
  GErrorOut error;
  const auto collection = fw::glib::GRef<SecretCollection>::adopt(secret_collection_for_alias_sync(
      entry.service(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, entry.cancellable(),
      error.out()));
  // Tested before the null check: null without an error means that no collection has the default
  // alias, which is a valid answer.
  if (error) return failure(entry, "default collection", error);
  if (!collection) return DefaultCollection{};
  return DefaultCollection{true, secret_collection_get_locked(collection.get()) != FALSE};
}

std::expected<GObjectListPtr, std::string> search(const VaultEntry& entry, int flags) {
  GErrorOut error;
  GObjectListPtr items(secret_service_search_sync(entry.service(), detail::vault_schema(),
                                                  entry.attributes(), search_flags(flags),
                                                  entry.cancellable(), error.out()));
  // Only the error tells a failure, because an empty GList is itself a null pointer.
  if (error) return failure(entry, "search", error);
  return items;
}

// Expects an item whose secret is already loaded. An empty secret gives an empty string, not an
// empty optional, so it still counts as an existing entry.
std::expected<std::optional<std::string>, std::string> secret_of(SecretItem* item) {
  const fw::glib::GUnique<SecretValue> value(secret_item_get_secret(item));
  if (!value) return std::unexpected(std::string("the secret could not be loaded"));
  gsize length = 0;
  const gchar* bytes = secret_value_get(value.get(), &length);
  // Copied by length, as the bytes belong to `value` and go away with it.
  std::string text(bytes, length);
  if (!fw::text::is_valid_utf8(text)) return std::unexpected(std::string("the secret is not UTF-8 text"));
  return text;
}

// A new entry in the default collection.
std::expected<void, std::string> create_item(const VaultEntry& entry, SecretValue* value) {
  GErrorOut error;
  const gboolean stored = secret_service_store_sync(
      entry.service(), detail::vault_schema(), entry.attributes(), SECRET_COLLECTION_DEFAULT,
      ENTRY_LABEL, value, entry.cancellable(), error.out());
  if (!stored || error) return failure(entry, "store", error);
  return {};
}

// The entry exists, perhaps written by another client under a schema name of its own: it
// gets the new secret, and any further entry of the same name goes, so that every reader
// sees this one secret.
std::expected<void, std::string> replace_items(const VaultEntry& entry, GList* items,
                                               SecretValue* value) {
  // All items are checked before the first change, so a locked duplicate makes the call fail with
  // every item as it was.
  for (GList* node = items; node != nullptr; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    if (secret_item_get_locked(item) != FALSE) {
      return std::unexpected(std::string("the secret store is locked"));
    }
  }
  GErrorOut error;
  // `items` must not be empty; vault_store sends an empty list to create_item instead. Updating
  // the item in place keeps its label and attributes.
  if (!secret_item_set_secret_sync(static_cast<SecretItem*>(items->data), value,
                                   entry.cancellable(), error.out())) {
    return failure(entry, "store", error);
  }
  // The duplicates go only after the new secret is in place, so a failure between the steps never
  // leaves the entry without a secret. An error here therefore means that the first item already
  // holds the new one.
  for (GList* node = items->next; node != nullptr; node = node->next) {
    GErrorOut delete_error;
    if (!secret_item_delete_sync(static_cast<SecretItem*>(node->data), entry.cancellable(),
                                 delete_error.out())) {
      return failure(entry, "delete", delete_error);
    }
  }
  return {};
}

}  // namespace

// Yields the secret of the first unlocked match, an empty optional when there is no entry, or an
// error when that cannot be decided.
std::expected<std::optional<std::string>, std::string> vault_read(const VaultKey& key) {
  auto entry = detail::vault_entry(key);
  if (!entry) return std::unexpected(std::move(entry.error()));
  // Loads the secrets along with the items; secret_of only picks up what is already there.
  auto items = search(*entry, SECRET_SEARCH_LOAD_SECRETS);
  if (!items) return std::unexpected(std::move(items.error()));
  bool saw_locked = false;
  for (GList* node = items->get(); node != nullptr; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    if (secret_item_get_locked(item) != FALSE) {
      // Remembered rather than returned at once, since a later item may be readable: locked then
      // unlocked gives the second one's secret, locked alone gives the error below.
      saw_locked = true;
      continue;
    }
    return secret_of(item);
  }
  if (saw_locked) return std::unexpected(std::string("the secret store is locked"));
  // Items of a locked collection may not show at all; then nobody can tell whether the entry
  // exists, which is not the same as knowing that it does not.
  const auto collection = default_collection(*entry);
  if (!collection) return std::unexpected(collection.error());
  // With no default collection at all `locked` is false, and the read reports no entry.
  if (collection->locked) return std::unexpected(std::string("the secret store is locked"));
  return std::optional<std::string>{};
}

std::expected<void, std::string> vault_store(const VaultKey& key, std::string_view secret) {
  auto entry = detail::vault_entry(key);
  if (!entry) return std::unexpected(std::move(entry.error()));
  // Without a display, a missing or locked default collection is reported here, before a store
  // call that could need a prompt to create or unlock it.
  if (!may_prompt()) {
    const auto collection = default_collection(*entry);
    if (!collection) return std::unexpected(collection.error());
    if (!collection->exists) {
      return std::unexpected(std::string("the secret store has no default collection"));
    }
    if (collection->locked) return std::unexpected(std::string("the secret store is locked"));
  }
  // The size is passed because a string_view need not end in a zero byte.
  const fw::glib::GUnique<SecretValue> value(
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  // Asks for all matches, not just the first, so that replace_items can remove the duplicates.
  auto items = search(*entry, SECRET_SEARCH_ALL);
  if (!items) return std::unexpected(std::move(items.error()));
  if (items->get() == nullptr) return create_item(*entry, value.get());
  return replace_items(*entry, items->get(), value.get());
}

// Succeeds when nothing matches, so deleting an absent entry is no error.
std::expected<void, std::string> vault_delete(const VaultKey& key) {
  auto entry = detail::vault_entry(key);
  if (!entry) return std::unexpected(std::move(entry.error()));
  auto items = search(*entry, SECRET_SEARCH_ALL);
  if (!items) return std::unexpected(std::move(items.error()));
  for (GList* node = items->get(); node != nullptr; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    // Items are checked and deleted one by one, unlike in replace_items: when the second of two is
    // locked, the first is already gone when the error is returned.
    if (secret_item_get_locked(item) != FALSE) {
      return std::unexpected(std::string("the secret store is locked"));
    }
    GErrorOut error;
    if (!secret_item_delete_sync(item, entry->cancellable(), error.out())) {
      return failure(*entry, "delete", error);
    }
  }
  return {};
}

}  // namespace orvik::signin
