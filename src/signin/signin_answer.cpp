/*
 * A job's false still resolves the request; only an error word rejects it.
 */
#include "signin_answer.h"

namespace orvik::shell {

void answer_job_result(const fw::Responder& responder, const SigninJobResult& result) {
  if (!result) return responder.reject(result.error());
  responder.resolve(*result);
}

}  // namespace orvik::shell
