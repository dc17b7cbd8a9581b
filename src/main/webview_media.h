// The main web view's media switches and its permission policy: location and camera or
// microphone for the panel's own host, nothing for anyone else, never a prompt.
#pragma once

#include <webkit2/webkit2.h>

#include <expected>
#include <optional>
#include <string>

#include "framework/app/window.h"
#include "framework/url/url.h"

namespace orvik::shell {

// Switches WebRTC and then media streams on; a web view without settings is left alone.
void enable_webview_media(WebKitWebView* webview);

// Whether a permission request of type `kind` is granted while `page` is the committed
// top-level document (absent: none yet): a geolocation or user-media request on the host
// `allowed_host` (absent: no host is allowed); scheme and port are not compared.
[[nodiscard]] bool permission_granted(GType kind, const std::optional<fw::url::Url>& page,
                                      const std::optional<std::string>& allowed_host);

// Allows or denies `request` as permission_granted decides for it.
void answer_permission_request(WebKitPermissionRequest* request,
                               const std::optional<fw::url::Url>& page,
                               const std::optional<std::string>& allowed_host);

// Connects on_permission_request to the "permission-request" signal of `window`'s web view,
// with its own copy of `host` (the start address's serialized host, absent when it has none),
// freed with the connection.
[[nodiscard]] std::expected<void, std::string> connect_permission_handler(
    const fw::Window& window, std::optional<std::string> host);

// Answers every request of the web view as answer_permission_request does for the window's
// committed top-level page (a load that has only started does not count); always handled.
gboolean on_permission_request(WebKitWebView* webview, WebKitPermissionRequest* request,
                               gpointer policy);

}  // namespace orvik::shell
