/*
 * Picks a command-line mode from the arguments and runs it against the shared sign-in store. Each
 * mode writes one line through ModeOutput and returns the exit code. ModeOutput turns a line that
 * could not be delivered into a fatal error, so an exit code is returned only after its line was
 * written.
 */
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

// 0, or the errno of the failed write (never 0 for a failure).
int put_line(std::FILE* stream, const std::string& line) noexcept {
  // Cleared first so that a stale error from an earlier call is not reported for this write.
  errno = 0;
  // The flush is part of the test: stdio may buffer the line, and a full disk or broken pipe would
  // then show up only later.
  if (std::fputs(line.c_str(), stream) == EOF || std::fputc('\n', stream) == EOF ||
      std::fflush(stream) != 0) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

class ModeOutput {
 public:
  explicit ModeOutput(ClosedStreams closed) noexcept : closed_(closed) {}

  void out(const std::string& line) const { write_line(stdout, closed_.output, line); }
  void err(const std::string& line) const { write_line(stderr, closed_.error, line); }

 private:
  // A stream closed at start holds /dev/null, where the line would vanish without an error;
  // it fails as the write to the closed stream itself would have.
  static void write_line(std::FILE* stream, bool was_closed, const std::string& line) {
    const int error = was_closed ? EBADF : put_line(stream, line);
    if (error == 0) return;
    fatal(std::string("failed printing to ") + (stream == stdout ? "stdout" : "stderr") + ": " +
          std::strerror(error));
  }

  // Taken at process start; by the time a line is written the descriptors are open again and can't
  // tell.
  ClosedStreams closed_;
};

int report_state(const signin::SigninStore& store, const ModeOutput& output) {
  const auto record = signin::read_shared_record(store);
  // Both levels must hold a value, so a read that fails is reported as signed out, still with exit
  // code 0.
  const bool signed_in = record.has_value() && record->has_value();
  output.out(std::string("shared sign-in: ") + (signed_in ? "signed in" : "signed out"));
  return 0;
}

int sign_out(signin::SigninStore& store, const ModeOutput& output) {
  const auto outcome = signin::sign_out_everywhere(store);
  if (!outcome) {
    output.err("shared sign-in: sign-out failed (" + std::string(outcome.error().word()) + ")");
    return 2;
  }
  // Having had no record to remove is also a success; the two cases differ only in the text.
  output.out(std::string("shared sign-in: signed out (") +
             (*outcome ? "record removed" : "no record") + ")");
  return 0;
}

}  // namespace

std::optional<SigninMode> signin_mode_of(std::span<const std::string> args) {
  // This search covers all arguments before the next one starts, so the order on the command line
  // doesn't matter.
  if (std::ranges::find(args, std::string_view("--orvik-signin-state")) != args.end()) {
    return SigninMode::state;
  }
  if (std::ranges::find(args, std::string_view("--orvik-signout")) != args.end()) {
    return SigninMode::sign_out;
  }
  return std::nullopt;
}

int run_signin_mode(SigninMode mode, ClosedStreams closed) {
  signin::SigninStore store = signin::make_signin_store();
  const ModeOutput output(closed);
  return mode == SigninMode::state ? report_state(store, output) : sign_out(store, output);
}

}  // namespace orvik::shell
