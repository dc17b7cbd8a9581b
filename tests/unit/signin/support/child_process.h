// A helper program run by a test, with its standard output on a pipe. Never outlives the
// test: a child still running when the handle goes is killed and reaped.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace orvik::signin::test {

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // The next line of output without its "\n", or nothing at the end of output or timeout.
  [[nodiscard]] std::optional<std::string> read_line(std::chrono::milliseconds timeout);
  // Waits for the end; the exit code, or 128 + the signal.
  int wait();
  // SIGKILL and reap.
  void kill();

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  std::string pending_;
};

// The lock helper program built beside the tests.
[[nodiscard]] std::string lock_helper_path();

}  // namespace orvik::signin::test
