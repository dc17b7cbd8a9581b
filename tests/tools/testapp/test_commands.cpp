/*
 * Carries out the test application's commands and answers them through the request's responder.
 * The command name picks a branch in the dispatcher: some commands run on the calling thread,
 * while others are moved, with the whole request, into a task on a worker. Either way a failed
 * step rejects the request with its error text and ends the work there, so the success answer
 * comes last. A few commands break that pattern by throwing, by answering twice or by not
 * answering, which exercises the framework around them.
 */
#include "test_commands.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/app/args.h"
#include "framework/runtime/runtime.h"

namespace testapp {
namespace {

// Only this file can name this type, and it does nothing but look it up, so test_missing_state
// asks for state that was never registered.
struct NeverManaged {};

// Milliseconds on the monotonic clock, which clock adjustments don't move. The zero point is
// arbitrary, so values mean something only when compared with each other: tasks reporting {1000,
// 1300} and {1010, 1310} overlapped.
std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Rejects the request when `result` holds an error and tells the caller whether to go on. Success
// sends nothing, so the caller still owes the answer; after false it must return at once, because
// the request is already answered.
template <class T>
bool answer(const fw::Responder& responder, const std::expected<T, std::string>& result) {
  if (!result) responder.reject(result.error());
  return result.has_value();
}

// Two of these at once overlap in time when task commands run side by side.
void sleep_task(fw::InvokeRequest request) {
  auto ms = fw::args::optional_u64(request, "ms");
  if (!answer(request.responder, ms)) return;
  const std::int64_t start = steady_ms();
  // A request without "ms" sleeps for 300 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(ms->value_or(300)));
  request.responder.resolve(fw::Json{{"start", start}, {"end", steady_ms()}});
}

// Window operations from a worker thread: posted to the GTK thread and awaited.
void worker_window_task(fw::InvokeRequest request) {
  auto title = fw::args::required_text(request, "title");
  if (!answer(request.responder, title)) return;
  auto window = fw::args::calling_window(request);
  if (!answer(request.responder, window)) return;
  if (!answer(request.responder, window->set_title(*title))) return;
  auto read_back = window->title();
  if (!answer(request.responder, read_back)) return;
  auto size = window->inner_size();
  if (!answer(request.responder, size)) return;
  auto address = window->url();
  if (!answer(request.responder, address)) return;
  // Windows wear the context's default icon (2 x 2 in this app) without asking for it.
  fw::Json icon = nullptr;
  // The lambda writes to the local `icon` by reference, which works only because the call is
  // awaited. A window without an icon leaves it null, so the test sees null instead of a size.
  auto looked = window->with_native([&icon](GtkWindow* native, WebKitWebView*) {
    if (GdkPixbuf* pixbuf = gtk_window_get_icon(native))
      icon = fw::Json{{"width", gdk_pixbuf_get_width(pixbuf)}, {"height", gdk_pixbuf_get_height(pixbuf)}};
  });
  if (!answer(request.responder, looked)) return;
  request.responder.resolve(fw::Json{{"title", *read_back},
                                     {"on_main_thread", request.app.is_main_thread()},
                                     {"width", size->width},
                                     {"url", *address},
                                     {"icon", std::move(icon)}});
}

void emit_task(fw::InvokeRequest request) {
  auto event = fw::args::required_text(request, "event");
  if (!answer(request.responder, event)) return;
  auto target = fw::args::optional_text(request, "target");
  if (!answer(request.responder, target)) return;
  const fw::Json* payload = fw::args::optional_value(request, "payload");
  // A missing payload is sent as JSON null, so listeners get a value either way.
  const fw::Json value = payload != nullptr ? *payload : fw::Json(nullptr);
  // `target` is an optional inside an expected: the first star, already checked by answer, reaches
  // the optional, and the second reaches the label. Without a target the event goes out through
  // emit instead of emit_to.
  auto sent = *target ? request.app.emit_to(**target, *event, value) : request.app.emit(*event, value);
  if (!answer(request.responder, sent)) return;
  request.responder.resolve(nullptr);
}

void close_task(fw::InvokeRequest request) {
  auto window = fw::args::calling_window(request);
  if (!answer(request.responder, window)) return;
  // The answer goes out before the close because the page waiting for it lives in the window being
  // closed. The result of close is then dropped, as the request can't be answered again.
  request.responder.resolve(nullptr);
  static_cast<void>(window->close());
}

// Prints on which thread the web view's content manager of `window` is finally released.
// WebKit objects must die on the GTK thread, also when a worker held the last window handle.
std::expected<void, std::string> report_content_manager_release(const fw::Window& window) {
  // Keeps its own app handle and label, since the callback may run long after the caller's window
  // handle is gone.
  struct Watch {
    fw::App app;
    std::string label;
  };
  return window.with_webview([watch = new Watch{window.app(), window.label()}](WebKitWebView* view) {
    // A weak reference takes a plain function and one pointer, so the Watch travels as a raw
    // pointer. The callback runs once, when the manager is disposed of, and takes ownership there
    // to free it.
    g_object_weak_ref(G_OBJECT(webkit_web_view_get_user_content_manager(view)),
                      [](gpointer data, GObject*) {
                        const std::unique_ptr<Watch> owned(static_cast<Watch*>(data));
                        std::printf("testapp: content manager of %s released %s the GTK thread\n",
                                    owned->label.c_str(), owned->app.is_main_thread() ? "on" : "off");
                        std::fflush(stdout);
                      },
                      watch);
  });
}

// Closes the window `label` from a worker, then asks it for its title; the worker holds the
// last handle to the window when it ends.
void window_gone_task(fw::InvokeRequest request) {
  auto label = fw::args::required_text(request, "label");
  if (!answer(request.responder, label)) return;
  auto window = request.app.get_window(*label);
  if (!window) return request.responder.reject("no window " + *label);
  // The watch has to be attached while the web view still exists, so this comes before the close.
  if (!answer(request.responder, report_content_manager_release(*window))) return;
  if (!answer(request.responder, window->close())) return;
  auto title = window->title();
  // "error" is empty if the title could still be read, so a test can tell a refused call from one
  // that worked.
  request.responder.resolve(fw::Json{{"alive", window->is_alive()},
                                     {"error", title ? std::string() : title.error()}});
}

// How many handlers the web view's "drag-drop" signal has: the framework's handling adds one.
void drag_state(fw::InvokeRequest&& request) {
  auto window = fw::args::calling_window(request);
  if (!answer(request.responder, window)) return;
  guint handlers = 0;
  auto ran = window->with_webview([&handlers](WebKitWebView* view) {
    const guint signal = g_signal_lookup("drag-drop", GTK_TYPE_WIDGET);
    // g_signal_handler_find returns just the first match, so each handler found is blocked to make
    // the next search skip it. With two handlers the loop finds one, then the other, then gets 0,
    // and the count is 2. Handlers that were already blocked are not counted.
    const auto mask = GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_UNBLOCKED);
    std::vector<gulong> found;
    while (const gulong id = g_signal_handler_find(view, mask, signal, 0, nullptr, nullptr, nullptr)) {
      g_signal_handler_block(view, id);
      found.push_back(id);
    }
    // Blocks are counted per handler, so each one is undone exactly once; otherwise drag and drop
    // would stay dead after the query.
    for (const gulong id : found) g_signal_handler_unblock(view, id);
    handlers = static_cast<guint>(found.size());
  });
  if (!answer(request.responder, ran)) return;
  request.responder.resolve(handlers);
}

// Moves the request into the closure, which is mutable so that it can move it on to the task. The
// closure can therefore run only once.
template <class Task>
void spawn(fw::InvokeRequest&& request, Task task) {
  fw::rt::spawn([request = std::move(request), task]() mutable { task(std::move(request)); });
}

}  // namespace

// Returns false only for a name it doesn't know, leaving the request untouched. True means the
// command was taken on, even if it was rejected or is still running on a worker.
bool handle_command(fw::InvokeRequest&& request) {
  // This refers into the request, so it must not be read once a branch has moved the request away.
  const std::string& name = request.command;
  if (name == "test_echo") {
    request.responder.resolve(request.args);
  } else if (name == "test_sleep") {
    spawn(std::move(request), sleep_task);
  } else if (name == "test_worker_window") {
    spawn(std::move(request), worker_window_task);
  } else if (name == "test_emit") {
    spawn(std::move(request), emit_task);
  } else if (name == "test_drag_state") {
    drag_state(std::move(request));
  } else if (name == "test_exit") {
    auto code = fw::args::optional_i64(request, "code");
    if (!answer(request.responder, code)) return true;
    // Success is reported only after the exit request was accepted; a missing code counts as 0.
    if (!answer(request.responder, request.app.exit(static_cast<int>(code->value_or(0))))) return true;
    request.responder.resolve(nullptr);
  } else if (name == "test_close") {
    spawn(std::move(request), close_task);
  } else if (name == "test_missing_state") {
    auto state = fw::args::state<NeverManaged>(request, "slot");
    if (answer(request.responder, state)) request.responder.resolve(nullptr);
  } else if (name == "test_url") {
    auto window = fw::args::calling_window(request);
    if (!answer(request.responder, window)) return true;
    auto address = window->url();
    if (answer(request.responder, address)) request.responder.resolve(*address);
  } else if (name == "test_clear_data") {
    auto window = fw::args::calling_window(request);
    if (!answer(request.responder, window)) return true;
    if (answer(request.responder, window->clear_all_browsing_data())) request.responder.resolve(nullptr);
  } else if (name == "test_window_gone") {
    spawn(std::move(request), window_gone_task);
  } else if (name == "test_throw") {
    // Leaves with the request unanswered, so the exception reaches whoever called the handler.
    throw std::runtime_error("deliberate failure");
  } else if (name == "test_drop") {
    // Dropped unanswered: the framework answers for it.
  } else if (name == "test_answer_twice") {
    // The two answers differ so that a test can tell which one arrived.
    request.responder.resolve("first");
    request.responder.resolve("second");
  } else {
    return false;
  }
  return true;
}

}  // namespace testapp
