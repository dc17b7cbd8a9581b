// The state behind Window handles. Fields marked "GTK thread" are touched only there.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/window.h"
#include "framework/glib/gref.h"
#include "framework/url/url.h"

namespace fw::detail {

struct AppCore;

struct WindowCore {
  std::weak_ptr<AppCore> app;
  std::string label;
  std::atomic<bool> alive{true};

  // GTK thread. The widgets belong to GTK; they stay valid until the window's "destroy".
  GtkWindow* window = nullptr;
  WebKitWebView* webview = nullptr;
  glib::GRef<WebKitUserContentManager> content_manager;  // released at the window's "destroy"
  std::vector<WindowEventHook> hooks;

  // GTK thread: the address of the document now shown, updated when a load commits, never
  // while a navigation is only provisional. Same-document changes keep it (and its origin).
  std::optional<url::Url> committed;
  bool committed_local = false;

  // GTK thread: page listeners, event name -> ids the page gave them.
  std::map<std::string, std::vector<std::uint64_t>, std::less<>> page_listeners;

  bool drag_inside = false;  // GTK thread: a file drag is over the web view
};

[[nodiscard]] std::string closed_error(const WindowCore& core);

}  // namespace fw::detail
