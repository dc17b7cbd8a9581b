// The forget job as both forget commands start it.
#pragma once

#include "signin_job.h"

namespace orvik::shell {

// With the shared sign-in off, `done` gets false at once and nothing is started. Otherwise the
// sign-in directory is fixed now and the forget job runs on the blocking pool; `done` gets
// whether a record was removed, the job's error word, or "worker".
void run_signin_job(SigninJobDone done);

}  // namespace orvik::shell
