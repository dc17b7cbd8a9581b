/*
 * Answers on the calling thread when the shared sign-in is off, otherwise later from a runtime
 * worker thread.
 */
#include "run_signin_job.h"

#include <utility>

#include "shared_signin_enabled.h"
#include "signin_dir.h"
#include "signin_tasks.h"

namespace orvik::shell {

void run_signin_job(SigninJobDone done) {
  if (!signin::shared_signin_enabled()) return done(false);
  start_signin_job([dir = signin::signin_dir()] { return signin_forget_task(dir); }, std::move(done));
}

}  // namespace orvik::shell
