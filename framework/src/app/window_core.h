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

// A size in logical pixels, as GTK takes it.
struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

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
  // GTK thread: how many documents have committed; a request keeps the count of its own.
  std::uint64_t documents = 0;

  // GTK thread: page listeners, event name -> ids the page gave them.
  std::map<std::string, std::vector<std::uint64_t>, std::less<>> page_listeners;

  bool drag_inside = false;  // GTK thread: a file drag is over the web view

  // GTK thread: the minimum inner size given to GTK, in logical pixels.
  std::optional<PixelSize> min_size;
  // GTK thread: an inner size set and not yet taken. GTK sends a resize only at its next
  // layout, so until a configure event shows the window at another size than `from`, the
  // window still reports its old size.
  struct PendingSize {
    PixelSize size;
    PixelSize from;
  };
  std::optional<PendingSize> pending_size;
};

[[nodiscard]] std::string closed_error(const WindowCore& core);

// GTK thread, on each configure event: a pending inner size is taken once the size changed.
void note_configured(WindowCore& core);

}  // namespace fw::detail
