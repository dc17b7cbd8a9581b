// A command request from a page, and the responder that answers it.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/acl/access_table.h"
#include "framework/app/app.h"
#include "framework/app/json.h"
#include "framework/app/window.h"

namespace fw {

using InvokeResult = std::expected<Json, std::string>;

// Answers one request exactly once. Copies share one answer: the first resolve/reject wins
// and later ones are ignored. When the last copy goes away unanswered, the request is answered
// with an error, so no page promise is left hanging. May be answered from any thread; the
// channel delivers the answer to the page on the GTK thread.
class Responder {
 public:
  using Sink = std::function<void(InvokeResult)>;

  Responder();  // answers nowhere (for requests made by native code that wants no answer)
  // `sink` is called once, on the thread that answers (or drops the last copy).
  explicit Responder(Sink sink);

  void resolve(Json value) const;
  void reject(std::string error) const;
  void respond(InvokeResult result) const;
  [[nodiscard]] bool answered() const noexcept;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The text a request is answered with when its responder is dropped unanswered.
inline constexpr std::string_view kDroppedAnswer = "the command ended without an answer";

struct InvokeRequest {
  std::string command;  // as the page invoked it ("plugin:window|title", "my_command")
  Json args = Json::object();
  Responder responder;
  std::optional<Window> window;              // the calling window, when a page called
  App app;
  const acl::ResolvedEntry* acl = nullptr;   // the entry that allowed the call
};

// The app's command handler: returns true when it handled the name (it then owns the answer),
// false when it does not know it ("Command NAME not found" is answered for it).
using CommandHandler = std::function<bool(InvokeRequest&&)>;

}  // namespace fw
