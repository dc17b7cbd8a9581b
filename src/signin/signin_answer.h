// How a sign-in command answers the page.
#pragma once

#include <string_view>

#include "framework/app/invoke.h"
#include "signin_job.h"

namespace orvik::shell {

// The answer to a page that is not the application's own main page.
inline constexpr std::string_view kNotOwnPageAnswer = "no";

// true or false, or the error word.
void answer_job_result(const fw::Responder& responder, const SigninJobResult& result);

}  // namespace orvik::shell
