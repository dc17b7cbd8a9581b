// Deleters for the WebKit and GDK boxed types the framework holds.
#pragma once

#include <webkit2/webkit2.h>

#include "framework/glib/gunique.h"

namespace fw::glib {

template <>
struct GDeleter<WebKitUserScript> {
  void operator()(WebKitUserScript* p) const noexcept { webkit_user_script_unref(p); }
};
template <>
struct GDeleter<WebKitScriptMessageReply> {
  void operator()(WebKitScriptMessageReply* p) const noexcept { webkit_script_message_reply_unref(p); }
};

}  // namespace fw::glib
