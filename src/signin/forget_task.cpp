#include "sign_out_everywhere.h"
#include "signin_log.h"
#include "signin_store.h"
#include "signin_tasks.h"

namespace orvik::shell {
namespace {

// The store lives only inside this call, so it is gone before the log line is written.
std::expected<bool, signin::SigninFailure> sign_out_with_store_of(const std::filesystem::path& dir) {
  auto store = signin::make_signin_store(dir);
  return signin::sign_out_everywhere(store);
}

}  // namespace

SigninJobResult signin_forget_task(const std::filesystem::path& dir) {
  const auto existed = sign_out_with_store_of(dir);
  if (!existed) {
    const std::string word(existed.error().word());
    signin::signin_log("forget: " + word);
    return std::unexpected(word);
  }
  signin::signin_log(*existed ? "forget: record removed" : "forget: no record");
  return *existed;
}

}  // namespace orvik::shell
