#include "webview_media.h"

#include "framework/url/url.h"

namespace orvik::shell {
namespace {

void release_host(gpointer host, GClosure*) { delete static_cast<std::string*>(host); }

// The top-level page decides, not the frame that asks: an own page may embed other sites.
bool page_has_host(WebKitWebView* webview, const std::string* allowed_host) {
  if (allowed_host == nullptr) return false;
  const char* address = webkit_web_view_get_uri(webview);
  if (address == nullptr) return false;
  const auto page = fw::url::Url::parse(address);
  if (!page) return false;
  const auto host = page->host();
  return host && *host == *allowed_host;
}

bool is_granted_kind(WebKitPermissionRequest* request) {
  return WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request) ||
         WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request);
}

}  // namespace

void enable_webview_media(WebKitWebView* webview) {
  WebKitSettings* settings = webkit_web_view_get_settings(webview);
  if (settings == nullptr) return;
  webkit_settings_set_enable_webrtc(settings, TRUE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
}

void connect_permission_handler(WebKitWebView* webview, std::optional<std::string> host) {
  auto* data = host ? new std::string(std::move(*host)) : nullptr;
  g_signal_connect_data(webview, "permission-request", G_CALLBACK(&on_permission_request), data,
                        &release_host, GConnectFlags{});
}

gboolean on_permission_request(WebKitWebView* webview, WebKitPermissionRequest* request,
                               gpointer allowed_host) {
  bool allow = false;
  try {
    allow = page_has_host(webview, static_cast<const std::string*>(allowed_host)) &&
            is_granted_kind(request);
  } catch (...) {
    allow = false;  // no exception may leave a signal handler
  }
  if (allow) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

}  // namespace orvik::shell
