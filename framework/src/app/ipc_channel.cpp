#include "ipc_channel.h"

#include <jsc/jsc.h>

#include "app_core.h"
#include "arrival_order.h"
#include "channel_request.h"
#include "framework/acl/access_table.h"
#include "framework/app/page_api.h"
#include "framework/glib/gref.h"
#include "framework/glib/gunique.h"
#include "framework/runtime/runtime.h"
#include "request_text.h"
#include "router.h"
#include "slice_reader.h"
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

// Texts up to this many code units (a few hundred bytes) are converted whole before the key is
// checked, which costs less than cutting the key out first; of longer ones only the key is.
constexpr std::size_t kWholeReadUnits = 256;
// Texts up to this many code units are read and parsed at once (well under a millisecond);
// longer ones are read a slice per turn of the loop and parsed on the worker pool.
constexpr std::size_t kInlineUnits = 64 * 1024;
constexpr const char* kOrderKey = "fw-channel-order";

using ParsedRequest = std::expected<ChannelRequest, std::string>;

// A request read (or refused), with what it came with: the origin is the one of the document
// that sent it, kept for the access check when the request is routed later.
struct Admission {
  std::weak_ptr<WindowCore> window;
  Responder responder;
  bool local = false;
  std::optional<url::Url> remote;
  std::uint64_t document = 0;
  ParsedRequest request = std::unexpected(std::string());
  bool long_text = false;  // read in slices and parsed on the worker pool
};

// A window's requests are routed in the order they came, also when a long one before them is
// still being read. GTK thread only; kept on the window's content manager.
struct RequestOrder : ArrivalOrder<Admission> {
  bool resume_posted = false;  // a later turn of the loop routes what is ready
};

// Requests routed in one turn of the loop at most: those queued behind a long one go on a share
// at a time once it is read, with drawing and input between the shares.
constexpr std::size_t kRoutedPerTurn = 64;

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

// What follows the key, from a text that was read whole.
std::expected<std::string, std::string> after_key(std::expected<std::string, std::string> whole) {
  if (!whole) return whole;
  if (whole->size() < page_api::kInvokeKeyLength)
    return std::unexpected(std::string("invalid request: unreadable"));
  whole->erase(0, page_api::kInvokeKeyLength);
  return whole;
}

// The body of a text of at most kInlineUnits: converting it whole is cheaper than cutting it.
std::expected<std::string, std::string> short_body(const RequestText& text) {
  return after_key(text.slice(0, text.length()));
}

std::shared_ptr<RequestOrder> order_of(const WindowCore& window) {
  if (!window.content_manager) return nullptr;
  auto* holder = static_cast<std::shared_ptr<RequestOrder>*>(
      g_object_get_data(G_OBJECT(window.content_manager.get()), kOrderKey));
  return holder != nullptr ? *holder : nullptr;
}

// Freeing a value of millions of elements holds a thread about as long as parsing it did, so
// what a command left of a long request's arguments is freed on the worker pool.
void release_off_thread(Json&& leftover) {
  if (leftover.is_null()) return;
  auto value = std::make_shared<Json>(std::move(leftover));
  rt::spawn([value]() mutable { value.reset(); });
}

// The access check, then routing.
void admit(AppCore& app, std::shared_ptr<WindowCore> self, acl::Origin origin, ChannelRequest&& request,
           const Responder& responder, bool long_text = false) {
  const acl::ResolvedEntry* entry = nullptr;
  if (request.cmd != page_api::kChannelDataCommand) {
    const acl::Caller caller{.command = request.cmd,
                             .window_label = self->label,
                             .webview_label = self->label,
                             .origin = origin};
    auto allowed = acl::check(app.context.access, caller);
    if (!allowed) {
      // Any page has the key, so a refused long request is as cheap to send as an allowed one.
      if (long_text) release_off_thread(std::move(request.args));
      return responder.reject(std::move(allowed.error()));
    }
    entry = *allowed;
  }
  InvokeRequest invoke{.command = std::move(request.cmd),
                       .args = std::move(request.args),
                       .responder = responder,
                       .window = Window(std::move(self)),
                       .app = App(app.shared_from_this()),
                       .acl = entry};
  route_request(app, std::move(invoke));
  // Whatever the command did not take is still here (a moved-from value is null).
  if (long_text) release_off_thread(std::move(invoke.args));
}

// A long request that goes no further has its arguments freed off the GTK thread as well.
void drop_args(Admission& admission) {
  if (admission.long_text && admission.request) release_off_thread(std::move(admission.request->args));
}

void admit_later(Admission&& admission) {
  auto self = admission.window.lock();
  auto app = self ? self->app.lock() : nullptr;
  if (!app || !self->alive) {
    drop_args(admission);
    return admission.responder.reject("window is closed");
  }
  // Its document is gone: what it would make (resources, listeners) would be the next one's.
  if (admission.document != self->documents) {
    drop_args(admission);
    return admission.responder.reject("the document that sent the request is gone");
  }
  if (!admission.request) return admission.responder.reject(std::move(admission.request.error()));
  const acl::Origin origin{.local = admission.local,
                           .remote = admission.remote ? &*admission.remote : nullptr};
  admit(*app, std::move(self), origin, std::move(*admission.request), admission.responder,
        admission.long_text);
}

void route_ready(const std::shared_ptr<RequestOrder>& order);

gboolean resume_routing(gpointer data) noexcept {
  try {
    if (auto order = static_cast<std::weak_ptr<RequestOrder>*>(data)->lock()) {
      order->resume_posted = false;
      route_ready(order);
    }
  } catch (...) {
    // Each request answers for itself.
  }
  return G_SOURCE_REMOVE;
}

// GTK thread: routes a share of what is first in line, and leaves the rest to a later turn,
// below drawing and input.
void route_ready(const std::shared_ptr<RequestOrder>& order) {
  if (order->resume_posted) return;  // that turn takes them, in order
  if (!order->take_ready(admit_later, kRoutedPerTurn)) return;
  order->resume_posted = true;
  glib::GUnique<GSource> source(g_idle_source_new());
  g_source_set_priority(source.get(), G_PRIORITY_DEFAULT_IDLE);
  g_source_set_callback(source.get(), &resume_routing, new std::weak_ptr<RequestOrder>(order),
                        [](gpointer data) { delete static_cast<std::weak_ptr<RequestOrder>*>(data); });
  g_source_attach(source.get(), nullptr);
}

// GTK thread: the request of `ticket` is read; routes what is now first in line.
void fill(const std::weak_ptr<RequestOrder>& weak_order, RequestOrder::Ticket ticket,
          Admission&& admission) {
  auto order = weak_order.lock();  // held while routing: a command may close the window
  if (!order) return drop_args(admission);
  order->fill(ticket, std::move(admission));
  route_ready(order);
}

// Parses on the worker pool and fills the request's place back on the GTK thread.
void parse_off_thread(std::shared_ptr<MainThread> main, std::weak_ptr<RequestOrder> order,
                      RequestOrder::Ticket ticket, std::string body, Admission&& admission) {
  auto text = std::make_shared<std::string>(std::move(body));
  auto waiting = std::make_shared<Admission>(std::move(admission));
  rt::spawn([main = std::move(main), order = std::move(order), ticket, text, waiting] {
    try {
      waiting->request = parse_channel_request(*text);
    } catch (...) {
      waiting->request = std::unexpected(std::string("invalid request: unreadable"));
    }
    text->clear();
    text->shrink_to_fit();
    static_cast<void>(main->post([order, ticket, waiting] { fill(order, ticket, std::move(*waiting)); }));
  });
}

// A request that has to wait for its turn, or is too long to read at once.
void queue_request(AppCore& app, const std::shared_ptr<WindowCore>& self,
                   const std::shared_ptr<RequestOrder>& order, RequestText&& text, const Responder& responder) {
  const RequestOrder::Ticket ticket = order->reserve();
  Admission admission{.window = self, .responder = responder, .local = self->committed_local,
                      .remote = self->committed, .document = self->documents};
  const std::weak_ptr<RequestOrder> weak_order = order;
  if (text.length() <= kInlineUnits) {
    auto body = short_body(text);
    admission.request = body ? parse_channel_request(*body) : std::unexpected(std::move(body.error()));
    return fill(weak_order, ticket, std::move(admission));
  }
  admission.long_text = true;
  auto waiting = std::make_shared<Admission>(std::move(admission));
  app.slices.read(std::move(text), page_api::kInvokeKeyLength,
                  page_api::kMaxRequestBytes - page_api::kInvokeKeyLength,
                  [main = app.main, weak_order, ticket, waiting](std::expected<std::string, std::string> body) {
                    if (!body) {
                      waiting->request = std::unexpected(std::move(body.error()));
                      return fill(weak_order, ticket, std::move(*waiting));
                    }
                    parse_off_thread(main, weak_order, ticket, std::move(*body), std::move(*waiting));
                  });
}

// The key is checked first, on at most its own length of the text: a request without it costs
// the same however long it is.
void handle_message(WindowCore& window, JSCValue* value, const Responder& responder) {
  auto app = window.app.lock();
  auto self = shared_core(window);
  auto order = order_of(window);
  if (!app || !self || !order || !window.alive) return responder.reject("window is closed");
  auto text = RequestText::open(value);
  if (!text) return responder.reject(std::move(text.error()));
  const bool read_whole = text->length() <= kWholeReadUnits;
  auto head = text->slice(0, read_whole ? text->length() : page_api::kInvokeKeyLength);
  if (!head) return responder.reject(std::move(head.error()));
  if (auto keyed = check_key_prefix(*head, app->invoke_key); !keyed)
    return responder.reject(std::move(keyed.error()));
  if (!order->empty() || text->length() > kInlineUnits)
    return queue_request(*app, self, order, std::move(*text), responder);
  auto body = read_whole ? after_key(std::move(head)) : short_body(*text);
  if (!body) return responder.reject(std::move(body.error()));
  auto request = parse_channel_request(*body);
  if (!request) return responder.reject(std::move(request.error()));
  admit(*app, std::move(self), origin_of(window), std::move(*request), responder);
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
  g_object_set_data_full(G_OBJECT(window.content_manager.get()), kOrderKey,
                         new std::shared_ptr<RequestOrder>(std::make_shared<RequestOrder>()),
                         [](gpointer p) { delete static_cast<std::shared_ptr<RequestOrder>*>(p); });
  g_signal_connect(window.content_manager.get(), kSignal.c_str(), G_CALLBACK(on_script_message),
                   &window);
  return true;
}

void disconnect_channel(WindowCore& window) {
  if (!window.content_manager) return;
  g_signal_handlers_disconnect_by_data(window.content_manager.get(), &window);
  // Requests still being read are answered that they ended, unless a routing holds the order.
  g_object_set_data(G_OBJECT(window.content_manager.get()), kOrderKey, nullptr);
  const std::string name(page_api::kMessageHandler);
  webkit_user_content_manager_unregister_script_message_handler(window.content_manager.get(),
                                                                name.c_str());
}

}  // namespace fw::detail
