// Unique pointers for GLib's non-GObject types, each with the deleter its type calls for.
// Further types add a specialisation of GDeleter next to the code that needs them.
#pragma once

#include <gio/gio.h>
#include <glib.h>

#include <memory>

namespace fw::glib {

template <class T>
struct GDeleter;  // deliberately undefined: a type without a deleter does not compile

#define FW_GLIB_DELETER(Type, free_fn)                          \
  template <>                                                   \
  struct GDeleter<Type> {                                       \
    void operator()(Type* p) const noexcept { free_fn(p); }     \
  }

FW_GLIB_DELETER(char, g_free);  // gchar* strings
FW_GLIB_DELETER(char*, g_strfreev);  // NULL-terminated string arrays (GUnique<char*>)
FW_GLIB_DELETER(GError, g_error_free);
FW_GLIB_DELETER(GBytes, g_bytes_unref);
FW_GLIB_DELETER(GVariant, g_variant_unref);
FW_GLIB_DELETER(GVariantBuilder, g_variant_builder_unref);
FW_GLIB_DELETER(GKeyFile, g_key_file_unref);
FW_GLIB_DELETER(GHashTable, g_hash_table_unref);
FW_GLIB_DELETER(GMainLoop, g_main_loop_unref);
FW_GLIB_DELETER(GMainContext, g_main_context_unref);
FW_GLIB_DELETER(GSource, g_source_unref);
FW_GLIB_DELETER(GPtrArray, g_ptr_array_unref);
FW_GLIB_DELETER(GByteArray, g_byte_array_unref);
FW_GLIB_DELETER(GDateTime, g_date_time_unref);
FW_GLIB_DELETER(GTimeZone, g_time_zone_unref);
FW_GLIB_DELETER(GUri, g_uri_unref);

#undef FW_GLIB_DELETER

template <>
struct GDeleter<GString> {
  void operator()(GString* s) const noexcept { static_cast<void>(g_string_free(s, TRUE)); }
};

template <class T>
using GUnique = std::unique_ptr<T, GDeleter<T>>;

// A GLib-allocated string (g_free).
using GCharPtr = GUnique<char>;

// Takes over a "transfer full" pointer.
template <class T>
[[nodiscard]] GUnique<T> adopt_unique(T* p) noexcept {
  return GUnique<T>(p);
}

}  // namespace fw::glib
