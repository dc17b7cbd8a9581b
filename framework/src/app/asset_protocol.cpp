/*
 * Answers WebKit requests for a custom URI scheme out of the app's asset table.
 * register_asset_scheme installs on_asset_request on a web context; a request then finds its
 * AppCore through the data stored on the requesting view, and load_asset resolves the path,
 * decompresses the bytes and picks the MIME type. The bytes reach WebKit as a memory stream, and
 * failures end the request with a GError. A view with no AppCore stored under kAppKey gets such an
 * error as well.
 */
#include "asset_protocol.h"

#include <gio/gio.h>

#include "app_core.h"
#include "brotli.h"
#include "framework/app/asset_scheme.h"
#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"

namespace fw::detail {
namespace {

constexpr const char* kRegisteredKey = "fw-asset-scheme";
// The view holds a plain AppCore pointer under this key. It is read here without taking ownership,
// so the core must outlive the requests of its views.
constexpr const char* kAppKey = "fw-app-core";

// The suffix tests are case-sensitive. Other names go to GLib, which weighs both the name and the
// content.
std::string guess_mime(const std::string& name, const std::string& bytes) {
  // Texts of the web whose names the shared MIME database may not know precisely.
  if (name.ends_with(".html") || name.ends_with(".htm")) return "text/html";
  if (name.ends_with(".js") || name.ends_with(".mjs")) return "text/javascript";
  if (name.ends_with(".css")) return "text/css";
  if (name.ends_with(".json")) return "application/json";
  if (name.ends_with(".svg")) return "image/svg+xml";
  if (name.ends_with(".wasm")) return "application/wasm";
  glib::GCharPtr type(g_content_type_guess(name.c_str(),
                                           reinterpret_cast<const guchar*>(bytes.data()),
                                           bytes.size(), nullptr));
  glib::GCharPtr mime(type ? g_content_type_get_mime_type(type.get()) : nullptr);
  // Either GLib call may yield null, and the generic binary type then stands in.
  return mime ? std::string(mime.get()) : std::string("application/octet-stream");
}

// Failures of all kinds carry the same NOT_FOUND code, so only the message tells a missing asset
// from one that failed to decompress.
void finish_error(WebKitURISchemeRequest* request, const std::string& message) {
  glib::GUnique<GError> error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

std::string request_path(WebKitURISchemeRequest* request) {
  const char* raw = webkit_uri_scheme_request_get_path(request);
  if (raw == nullptr) return {};
  // A path that does not decode (an escaped NUL) is looked up as it came.
  glib::GCharPtr decoded(g_uri_unescape_string(raw, nullptr));
  return decoded ? std::string(decoded.get()) : std::string(raw);
}

// WebKit calls this from C code, which an exception must not cross. Both handlers also finish the
// request, since one left unfinished would keep the page waiting.
void on_asset_request(WebKitURISchemeRequest* request, gpointer) {
  try {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    auto* app = view != nullptr ? static_cast<AppCore*>(g_object_get_data(G_OBJECT(view), kAppKey))
                                : nullptr;
    if (app == nullptr) return finish_error(request, "no app for this request");
    // Looked up by the path alone, whatever the host: the table is the app's, and the lookup
    // ends at its index, so every address of the scheme gets a page.
    auto asset = load_asset(app->context.assets, request_path(request));
    if (!asset) return finish_error(request, asset.error());
    // The size has to be read before the next line moves the bytes away.
    const gint64 size = static_cast<gint64>(asset->bytes.size());
    // The stream may be read after this function has returned, so the bytes move to a heap string.
    // GBytes deletes that string when its last reference goes, which avoids copying the asset
    // again.
    auto* owned = new std::string(std::move(asset->bytes));
    glib::GUnique<GBytes> bytes(g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
        owned));
    auto stream = glib::GRef<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response =
        glib::GRef<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
    webkit_uri_scheme_response_set_content_type(response.get(), asset->mime_type.c_str());
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
  } catch (const std::exception& error) {
    finish_error(request, error.what());
  } catch (...) {
    finish_error(request, "asset request failed");
  }
}

}  // namespace

std::expected<AssetResponse, std::string> load_asset(const Assets& assets, std::string_view path) {
  auto [name, asset] = assets.find(path);
  if (asset == nullptr) return std::unexpected("asset not found: " + std::string(path));
  AssetResponse response;
  if (asset->brotli) {
    auto plain = brotli_decompress(asset->bytes);
    if (!plain) return std::unexpected(name + ": " + plain.error());
    response.bytes = std::move(*plain);
  } else {
    response.bytes = asset->bytes;
  }
  // Guessed last, because the guess may look at the plain content. The name is the one found: a
  // request for "/about" served by "/about.html" becomes text/html.
  response.mime_type = guess_mime(name, response.bytes);
  return response;
}

void register_asset_scheme(WebKitWebContext* context) {
  // The mark sits on the context itself, so a second context still gets its own registration.
  if (g_object_get_data(G_OBJECT(context), kRegisteredKey) != nullptr) return;
  const std::string scheme(kAssetScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_asset_request, nullptr,
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  g_object_set_data(G_OBJECT(context), kRegisteredKey, GINT_TO_POINTER(1));
}

}  // namespace fw::detail
