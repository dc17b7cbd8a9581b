#include "net/net_failure.h"

namespace orvik::signin {

std::string_view net_failure_word(NetFailure failure) noexcept {
  return to_signin_failure(failure).word();
}

SigninFailure to_signin_failure(NetFailure failure) noexcept {
  switch (failure) {
    case NetFailure::refused:
      return SigninFailure::refused();
    case NetFailure::unavailable:
      return SigninFailure::unavailable();
    case NetFailure::bad_reply:
      break;
  }
  return SigninFailure::bad_reply();
}

}  // namespace orvik::signin
