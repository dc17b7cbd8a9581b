// The main web view's media switches and its permission policy: location and camera or
// microphone for the panel's own host, nothing for anyone else, never a prompt.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace orvik::shell {

// Switches WebRTC and then media streams on; a web view without settings is left alone.
void enable_webview_media(WebKitWebView* webview);

// Connects on_permission_request to "permission-request" with its own copy of `host` (the
// start address's serialized host, absent when it has none), freed with the connection.
void connect_permission_handler(WebKitWebView* webview, std::optional<std::string> host);

// Allows a geolocation or user-media request when the web view's top-level page has the host
// `allowed_host` (a std::string*, null = no host), denies every other; always handled.
gboolean on_permission_request(WebKitWebView* webview, WebKitPermissionRequest* request,
                               gpointer allowed_host);

}  // namespace orvik::shell
