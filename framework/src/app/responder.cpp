#include <atomic>

#include "framework/app/invoke.h"

namespace fw {

struct Responder::State {
  explicit State(Sink s) : sink(std::move(s)) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // The last copy is gone: a request nobody answered still gets an answer.
  ~State() {
    if (!answered.exchange(true)) deliver(std::unexpected(std::string(kDroppedAnswer)));
  }

  void answer(InvokeResult result) {
    if (answered.exchange(true)) return;
    deliver(std::move(result));
  }

  void deliver(InvokeResult result) noexcept {
    if (!sink) return;
    try {
      sink(std::move(result));
    } catch (...) {
      // The sink belongs to the channel and must not throw; if it does, the answer is lost
      // rather than the thread that gave it.
    }
  }

  Sink sink;
  std::atomic<bool> answered{false};
};

Responder::Responder() : state_(std::make_shared<State>(Sink())) {}
Responder::Responder(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

void Responder::resolve(Json value) const { state_->answer(std::move(value)); }
void Responder::reject(std::string error) const { state_->answer(std::unexpected(std::move(error))); }
void Responder::respond(InvokeResult result) const { state_->answer(std::move(result)); }
bool Responder::answered() const noexcept { return state_->answered.load(); }

}  // namespace fw
