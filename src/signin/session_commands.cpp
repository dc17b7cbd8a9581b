// The mint and share commands: the same road, with another argument and job.
#include <utility>

#include "framework/app/args.h"
#include "main/commands/page_commands.h"
#include "shared_signin_enabled.h"
#include "signin_answer.h"
#include "signin_commands.h"
#include "signin_dir.h"
#include "signin_tasks.h"

namespace orvik::shell {
namespace {

using SessionTask = SigninJobResult (*)(const std::filesystem::path&, const std::string&);

// The window and the text are read before the page check, so a missing argument is answered
// with the reader's error on any page.
void run_session_command(fw::InvokeRequest&& request, std::string_view key, SessionTask task) {
  const auto window = fw::args::calling_window(request);
  if (!window) return request.responder.reject(window.error());
  auto text = fw::args::required_text(request, key);
  if (!text) return request.responder.reject(text.error());
  if (!is_own_main_page(*window)) return request.responder.reject(std::string(kNotOwnPageAnswer));
  if (!signin::shared_signin_enabled()) return request.responder.resolve(false);
  start_signin_job(
      [task, dir = signin::signin_dir(), text = std::move(*text)] { return task(dir, text); },
      [responder = request.responder](const SigninJobResult& result) {
        answer_job_result(responder, result);
      });
}

}  // namespace

void run_orvik_signin_mint(fw::InvokeRequest&& request) {
  run_session_command(std::move(request), "access", signin_mint_task);
}

void run_orvik_signin_share(fw::InvokeRequest&& request) {
  run_session_command(std::move(request), "ticket", signin_share_task);
}

}  // namespace orvik::shell
