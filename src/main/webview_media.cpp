/*
 * Switches on the web view's media features and answers its permission requests. Connecting the
 * handler stores a PermissionPolicy with the signal; each request then looks up the window's
 * committed page, compares its host with the stored one, and is allowed or denied on the spot.
 */
#include "webview_media.h"

#include <utility>

namespace orvik::shell {
namespace {

// Allocated for each connection and owned by it; release_policy deletes it when GLib drops the
// closure.
struct PermissionPolicy {
  fw::Window window;
  std::optional<std::string> allowed_host;
};

void release_policy(gpointer policy, GClosure*) { delete static_cast<PermissionPolicy*>(policy); }

// The top-level page decides, not the frame that asks: an own page may embed other sites.
bool page_has_host(const std::optional<fw::url::Url>& page,
                   const std::optional<std::string>& allowed_host) {
  // A missing value on either side denies, so two absent hosts never count as equal.
  if (!page || !allowed_host) return false;
  const auto host = page->host();
  return host && *host == *allowed_host;
}

bool is_granted_kind(GType kind) {
  // g_type_is_a also accepts subtypes, which an equality test on the GType would miss.
  return g_type_is_a(kind, WEBKIT_TYPE_GEOLOCATION_PERMISSION_REQUEST) ||
         g_type_is_a(kind, WEBKIT_TYPE_USER_MEDIA_PERMISSION_REQUEST);
}

}  // namespace

void enable_webview_media(WebKitWebView* webview) {
  WebKitSettings* settings = webkit_web_view_get_settings(webview);
  if (settings == nullptr) return;
  webkit_settings_set_enable_webrtc(settings, TRUE);
  webkit_settings_set_enable_media_stream(settings, TRUE);
}

bool permission_granted(GType kind, const std::optional<fw::url::Url>& page,
                        const std::optional<std::string>& allowed_host) {
  return page_has_host(page, allowed_host) && is_granted_kind(kind);
}

void answer_permission_request(WebKitPermissionRequest* request,
                               const std::optional<fw::url::Url>& page,
                               const std::optional<std::string>& allowed_host) {
  if (permission_granted(G_OBJECT_TYPE(request), page, allowed_host)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
}

std::expected<void, std::string> connect_permission_handler(const fw::Window& window,
                                                            std::optional<std::string> host) {
  // The captures refer to this function's parameters, so the lambda may only run before it
  // returns.
  return window.with_webview([&window, &host](WebKitWebView* webview) {
    auto* policy = new PermissionPolicy{window, std::move(host)};
    g_signal_connect_data(webview, "permission-request", G_CALLBACK(&on_permission_request), policy,
                          &release_policy, GConnectFlags{});
  });
}

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer policy) {
  const auto& wanted = *static_cast<const PermissionPolicy*>(policy);
  // Stays empty when there is no committed page or the lookup throws, and an empty page leads to a
  // denial.
  std::optional<fw::url::Url> page;
  try {
    // The web view's own address already names a load that has only started, while the
    // document that asks is still the old one.
    if (auto committed = wanted.window.committed_url()) page = std::move(*committed);
  } catch (...) {
    page.reset();  // no exception may leave a signal handler
  }
  answer_permission_request(request, page, wanted.allowed_host);
  // TRUE tells WebKit the request was handled, so its default handling doesn't run after the
  // answer.
  return TRUE;
}

}  // namespace orvik::shell
