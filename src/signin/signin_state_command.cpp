#include "framework/app/args.h"
#include "main/commands/page_commands.h"
#include "shared_signin_enabled.h"
#include "signin_answer.h"
#include "signin_commands.h"
#include "signin_store.h"

namespace orvik::shell {
namespace {

// Reads the secret store on the calling (GTK) thread; takes no lock. A store that cannot be
// read counts as signed out, like a missing or damaged record.
bool shared_record_present() {
  if (!signin::shared_signin_enabled()) return false;
  const auto store = signin::make_signin_store();
  const auto record = signin::read_shared_record(store);
  return record.has_value() && record->has_value();
}

}  // namespace

void run_orvik_signin_state(fw::InvokeRequest&& request) {
  const auto window = fw::args::calling_window(request);
  if (!window) return request.responder.reject(window.error());
  if (!is_own_main_page(*window)) return request.responder.reject(std::string(kNotOwnPageAnswer));
  request.responder.resolve(fw::Json{{"signed_in", shared_record_present()}});
}

}  // namespace orvik::shell
