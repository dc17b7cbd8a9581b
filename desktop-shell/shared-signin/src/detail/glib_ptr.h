// Owners for the few GLib and libsecret values this library touches. The library has no GTK
// and stands outside the framework layer, so it keeps its own small set.
#pragma once

#include <glib-object.h>
#include <libsecret/secret.h>

#include <memory>

namespace orvik::signin::detail {

struct GObjectUnref {
  void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// For the GError** out-parameters: `call(..., out.ptr())`.
class GErrorOut {
 public:
  GErrorOut() noexcept = default;
  GErrorOut(const GErrorOut&) = delete;
  GErrorOut& operator=(const GErrorOut&) = delete;
  [[nodiscard]] GError** ptr() noexcept { return &raw_; }
  [[nodiscard]] explicit operator bool() const noexcept { return raw_ != nullptr; }
  [[nodiscard]] const char* message() const noexcept {
    return raw_ != nullptr ? raw_->message : "unknown error";
  }
  ~GErrorOut() {
    if (raw_ != nullptr) g_error_free(raw_);
  }

 private:
  GError* raw_ = nullptr;
};

struct GHashTableUnref {
  void operator()(GHashTable* table) const noexcept { g_hash_table_unref(table); }
};
using GHashTablePtr = std::unique_ptr<GHashTable, GHashTableUnref>;

// A GList that owns a reference to each of its GObjects.
struct GObjectListFree {
  void operator()(GList* list) const noexcept { g_list_free_full(list, g_object_unref); }
};
using GObjectListPtr = std::unique_ptr<GList, GObjectListFree>;

struct SecretValueUnref {
  void operator()(SecretValue* value) const noexcept { secret_value_unref(value); }
};
using SecretValuePtr = std::unique_ptr<SecretValue, SecretValueUnref>;

}  // namespace orvik::signin::detail
