// The two forget commands: sign out everywhere, and for forget-here also this window at once.
#include "framework/app/args.h"
#include "framework/url/url.h"
#include "last_seen_signed_out_at.h"
#include "main/commands/page_commands.h"
#include "main/panel_address.h"
#include "run_signin_job.h"
#include "signed_out_marker.h"
#include "signin_answer.h"
#include "signin_commands.h"
#include "signin_dir.h"
#include "signin_log.h"

namespace orvik::shell {

void run_orvik_signin_forget(fw::InvokeRequest&& request) {
  run_signin_job([responder = request.responder](const SigninJobResult& result) {
    answer_job_result(responder, result);
  });
}

void forget_here_locally(const fw::Window& window) {
  // The marker the job has just written is this shell's own: its watch must not answer it.
  signin::LAST_SEEN_SIGNED_OUT_AT.exchange(signin::read_signed_out_at(signin::signin_dir()));
  signin::signin_log("forget: this app clears its cookies now");
  [[maybe_unused]] const auto cleared = window.clear_all_browsing_data();
  // NOTE: the built-in address, not the start address chosen at start.
  if (const auto panel = fw::url::Url::parse(PANEL_START_ADDRESS)) {
    [[maybe_unused]] const auto navigated = window.navigate(*panel);
  }
}

void run_orvik_signin_forget_here(fw::InvokeRequest&& request) {
  const auto window = fw::args::calling_window(request);
  if (!window) return request.responder.reject(window.error());
  if (!is_own_main_page(*window)) return request.responder.reject(std::string(kNotOwnPageAnswer));
  run_signin_job([responder = request.responder, window = *window](const SigninJobResult& result) {
    if (!result) return responder.reject(result.error());
    forget_here_locally(window);
    responder.resolve(*result);
  });
}

}  // namespace orvik::shell
