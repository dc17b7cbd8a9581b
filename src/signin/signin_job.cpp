/*
 * Flattens two layers of failure into one: a lost job becomes an ordinary error word, so `done`
 * handles a single result type.
 */
#include "signin_job.h"

#include <utility>

#include "framework/runtime/runtime.h"

namespace orvik::shell {

void start_signin_job(SigninJob job, SigninJobDone done) {
  fw::rt::spawn_blocking<SigninJobResult>(
      std::move(job), [done = std::move(done)](std::expected<SigninJobResult, fw::rt::JobLost> ended) {
        if (!ended) return done(std::unexpected(std::string(kJobLostAnswer)));
        done(std::move(*ended));
      });
}

}  // namespace orvik::shell
