#include "framework/app/args.h"
#include "main/commands/page_commands.h"
#include "shared_signin_enabled.h"
#include "signin_answer.h"
#include "signin_commands.h"
#include "signin_job.h"
#include "signin_store.h"

namespace orvik::shell {
namespace {

// Runs on the blocking pool: the secret store may take up to its time limit to answer, and the
// GTK thread must not wait for it. Takes no lock. A store that cannot be read counts as signed
// out, like a missing or damaged record.
SigninJobResult shared_record_present() {
  const auto store = signin::make_signin_store();
  const auto record = signin::read_shared_record(store);
  return record.has_value() && record->has_value();
}

fw::Json signed_in_answer(bool signed_in) { return fw::Json{{"signed_in", signed_in}}; }

}  // namespace

void run_orvik_signin_state(fw::InvokeRequest&& request) {
  const auto window = fw::args::calling_window(request);
  if (!window) return request.responder.reject(window.error());
  if (!is_own_main_page(*window)) return request.responder.reject(std::string(kNotOwnPageAnswer));
  if (!signin::shared_signin_enabled()) return request.responder.resolve(signed_in_answer(false));
  // NOTE: a read that ended without a result is no record seen, as a failing store is.
  start_signin_job(shared_record_present, [responder = request.responder](const SigninJobResult& read) {
    responder.resolve(signed_in_answer(read.value_or(false)));
  });
}

}  // namespace orvik::shell
