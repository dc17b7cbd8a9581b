#include "ipc_channel.h"

#include <jsc/jsc.h>

#include "app_core.h"
#include "channel_request.h"
#include "framework/acl/access_table.h"
#include "framework/app/page_api.h"
#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"
#include "router.h"
#include "webkit_unique.h"

namespace fw::detail {
namespace {

const std::string kSignal = "script-message-with-reply-received::" +
                            std::string(page_api::kMessageHandler);

// The page's pending reply. WebKit objects are released on the GTK thread only; should the
// loop be gone by then, they are left to the ending process.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, std::shared_ptr<MainThread> main)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(glib::GRef<JSCContext>::ref(context)),
        main_(std::move(main)) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  ~PendingReply() {
    if (main_->is_current()) return;  // members release themselves here
    auto* reply = reply_.release();
    auto* context = context_.release();
    auto posted = main_->post([reply, context] {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
    static_cast<void>(posted);
  }

  // Any thread: the envelope is made here, the page is answered on the GTK thread.
  static void send(const std::shared_ptr<PendingReply>& self, InvokeResult result) {
    std::string envelope = result ? "{\"ok\":" + dump_json(*result) + "}"
                                  : "{\"err\":" + dump_json(Json(result.error())) + "}";
    if (self->main_->is_current()) return self->deliver(envelope);
    static_cast<void>(self->main_->post(
        [self, envelope = std::move(envelope)] { self->deliver(envelope); }));
  }

 private:
  void deliver(const std::string& envelope) {
    if (!reply_) return;
    auto value = glib::GRef<JSCValue>::adopt(jsc_value_new_string(context_.get(), envelope.c_str()));
    webkit_script_message_reply_return_value(reply_.get(), value.get());
  }

  glib::GUnique<WebKitScriptMessageReply> reply_;
  glib::GRef<JSCContext> context_;
  std::shared_ptr<MainThread> main_;
};

acl::Origin origin_of(const WindowCore& window) {
  if (window.committed_local) return acl::Origin{.local = true, .remote = nullptr};
  return acl::Origin{.local = false, .remote = window.committed ? &*window.committed : nullptr};
}

// The core as a shared handle, from the reference the window holds.
std::shared_ptr<WindowCore> shared_core(WindowCore& window) {
  if (window.window == nullptr) return nullptr;
  auto* holder = static_cast<std::shared_ptr<WindowCore>*>(
      g_object_get_data(G_OBJECT(window.window), "fw-window-core"));
  return holder != nullptr ? *holder : nullptr;
}

void handle_message(WindowCore& window, JSCValue* value, const Responder& responder) {
  auto app = window.app.lock();
  auto self = shared_core(window);
  if (!app || !self || !window.alive) return responder.reject("window is closed");
  if (!jsc_value_is_string(value)) return responder.reject("invalid request: expected a string");
  const glib::GCharPtr text(jsc_value_to_string(value));
  if (!text) return responder.reject("invalid request: unreadable");
  auto request = parse_channel_request(text.get());
  if (!request) return responder.reject(request.error());
  if (!keys_equal(request->key, app->invoke_key)) return responder.reject("invalid invoke key");

  const acl::ResolvedEntry* entry = nullptr;
  if (request->cmd != page_api::kChannelDataCommand) {
    const acl::Caller caller{.command = request->cmd,
                             .window_label = window.label,
                             .webview_label = window.label,
                             .origin = origin_of(window)};
    auto allowed = acl::check(app->context.access, caller);
    if (!allowed) return responder.reject(std::move(allowed.error()));
    entry = *allowed;
  }
  route_request(*app, InvokeRequest{.command = std::move(request->cmd),
                                    .args = std::move(request->args),
                                    .responder = responder,
                                    .window = Window(std::move(self)),
                                    .app = App(app),
                                    .acl = entry});
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
  try {
    WindowCore& window = *static_cast<WindowCore*>(data);
    auto app = window.app.lock();
    if (!app) return FALSE;
    auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value), app->main);
    const Responder responder(
        [pending](InvokeResult result) { PendingReply::send(pending, std::move(result)); });
    handle_message(window, value, responder);
  } catch (...) {
    // Nothing may unwind into WebKit; the responder, if made, answers on its way out.
  }
  return TRUE;
}

}  // namespace

bool connect_channel(WindowCore& window) {
  const std::string name(page_api::kMessageHandler);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(
          window.content_manager.get(), name.c_str(), nullptr))
    return false;
  g_signal_connect(window.content_manager.get(), kSignal.c_str(), G_CALLBACK(on_script_message),
                   &window);
  return true;
}

void disconnect_channel(WindowCore& window) {
  if (!window.content_manager) return;
  g_signal_handlers_disconnect_by_data(window.content_manager.get(), &window);
  const std::string name(page_api::kMessageHandler);
  webkit_user_content_manager_unregister_script_message_handler(window.content_manager.get(),
                                                                name.c_str());
}

}  // namespace fw::detail
