// How the sign-in commands run their blocking jobs: on the runtime's blocking pool, answered
// on a worker thread, so that no worker waits while a job holds the device lock or the network.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace orvik::shell {

// What a sign-in job yields: true or false (mint and share always true; forget whether a
// record was removed), or the error word the page is answered with.
using SigninJobResult = std::expected<bool, std::string>;

// The answer when a job ended without a result.
inline constexpr std::string_view kJobLostAnswer = "worker";

using SigninJob = std::function<SigninJobResult()>;
using SigninJobDone = std::function<void(SigninJobResult)>;

// Starts `job` on the blocking pool and returns at once; `done` later receives the job's
// result, or "worker" when the job was lost, on a worker thread of the runtime.
void start_signin_job(SigninJob job, SigninJobDone done);

}  // namespace orvik::shell
