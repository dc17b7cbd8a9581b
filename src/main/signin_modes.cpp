#include "signin_modes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "fatal.h"
#include "sign_out_everywhere.h"
#include "signin_store.h"

namespace orvik::shell {
namespace {

void write_line(std::FILE* stream, const std::string& line) {
  if (std::fputs(line.c_str(), stream) == EOF || std::fputc('\n', stream) == EOF ||
      std::fflush(stream) != 0) {
    fatal(std::string("failed printing to ") + (stream == stdout ? "stdout" : "stderr") + ": " +
          std::strerror(errno));
  }
}

int report_state(const signin::SigninStore& store) {
  const auto record = signin::read_shared_record(store);
  const bool signed_in = record.has_value() && record->has_value();
  write_line(stdout, std::string("shared sign-in: ") + (signed_in ? "signed in" : "signed out"));
  return 0;
}

int sign_out(signin::SigninStore& store) {
  const auto outcome = signin::sign_out_everywhere(store);
  if (!outcome) {
    write_line(stderr, "shared sign-in: sign-out failed (" + std::string(outcome.error().word()) + ")");
    return 2;
  }
  write_line(stdout, std::string("shared sign-in: signed out (") +
                         (*outcome ? "record removed" : "no record") + ")");
  return 0;
}

}  // namespace

std::optional<SigninMode> signin_mode_of(std::span<const std::string> args) {
  if (std::ranges::find(args, std::string_view("--orvik-signin-state")) != args.end()) {
    return SigninMode::state;
  }
  if (std::ranges::find(args, std::string_view("--orvik-signout")) != args.end()) {
    return SigninMode::sign_out;
  }
  return std::nullopt;
}

int run_signin_mode(SigninMode mode) {
  signin::SigninStore store = signin::make_signin_store();
  return mode == SigninMode::state ? report_state(store) : sign_out(store);
}

}  // namespace orvik::shell
