#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "framework/glib/unique_fd.h"
#include "os_error.h"

extern char** environ;

namespace orvik::shell {
namespace {

// argv for exec: the program first, then the arguments, then a null; views into the strings.
std::vector<char*> argument_vector(const std::string& program,
                                   std::span<const std::string> arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

bool is_executable_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The file exec would run for `program`, looked up on PATH the way execvp does (done before
// forking, so the child only makes async-signal-safe calls).
std::expected<std::string, int> resolve_program(std::string_view program) {
  if (program.empty()) return std::unexpected(ENOENT);
  if (program.find('/') != std::string_view::npos) return std::string(program);
  const char* path_variable = std::getenv("PATH");
  const std::string_view search = path_variable != nullptr ? path_variable : "/bin:/usr/bin";
  int error = ENOENT;
  std::size_t start = 0;
  while (start <= search.size()) {
    const std::size_t stop = std::min(search.find(':', start), search.size());
    const std::string_view directory = search.substr(start, stop - start);
    std::string candidate = directory.empty() ? "." : std::string(directory);
    candidate.append("/").append(program);
    if (is_executable_file(candidate)) return candidate;
    if (::access(candidate.c_str(), F_OK) == 0) error = EACCES;
    start = stop + 1;
  }
  return std::unexpected(error);
}

std::expected<fw::glib::UniqueFd, std::string> open_dev_null() {
  fw::glib::UniqueFd fd(::open("/dev/null", O_RDWR | O_CLOEXEC));
  if (!fd) return std::unexpected(os_error_text(errno));
  return fd;
}

// What every child starts with: no blocked signals and SIGPIPE at its default, whatever the
// shell's threads have set for themselves.
void reset_signals_in_child() noexcept {
  sigset_t none;
  sigemptyset(&none);
  ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &default_action, nullptr);
}

[[noreturn]] void report_and_exit(int pipe_fd, int error) noexcept {
  [[maybe_unused]] const ssize_t ignored = ::write(pipe_fd, &error, sizeof error);
  ::_exit(127);
}

// Waits for `pid`, retrying after signals. The error number when its status cannot be had
// (ECHILD: a SIGCHLD ignored since start, perhaps inherited, lets the kernel reap it unseen).
std::expected<int, int> wait_for(pid_t pid) noexcept {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::unexpected(errno);
  }
  return status;
}

class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  void discard_output(int dev_null) {
    ::posix_spawn_file_actions_adddup2(&actions_, dev_null, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions_, dev_null, STDERR_FILENO);
  }
  const posix_spawn_file_actions_t* actions() const noexcept { return &actions_; }
  const posix_spawnattr_t* attributes() const noexcept { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

}  // namespace

std::expected<int, std::string> run_and_wait(std::string_view program,
                                             std::span<const std::string> arguments,
                                             ChildOutput output) {
  const auto path = resolve_program(program);
  if (!path) return std::unexpected(os_error_text(path.error()));
  SpawnSetup setup;
  fw::glib::UniqueFd dev_null;
  if (output == ChildOutput::discarded) {
    auto opened = open_dev_null();
    if (!opened) return std::unexpected(opened.error());
    dev_null = std::move(*opened);
    setup.discard_output(dev_null.get());
  }
  const std::string program_name(program);
  auto argv = argument_vector(program_name, arguments);
  pid_t pid = 0;
  const int error =
      ::posix_spawn(&pid, path->c_str(), setup.actions(), setup.attributes(), argv.data(), environ);
  if (error != 0) return std::unexpected(os_error_text(error));
  // An end whose status was never seen is no exit status: a probe must not read it as success.
  const auto status = wait_for(pid);
  if (!status) return std::unexpected(os_error_text(status.error()));
  return *status;
}

std::expected<void, std::string> start_detached(std::string_view program,
                                                std::span<const std::string> arguments,
                                                ChildOutput output) {
  const auto path = resolve_program(program);
  if (!path) return std::unexpected(os_error_text(path.error()));
  fw::glib::UniqueFd dev_null;
  if (output == ChildOutput::discarded) {
    auto opened = open_dev_null();
    if (!opened) return std::unexpected(opened.error());
    dev_null = std::move(*opened);
  }
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return std::unexpected(os_error_text(errno));
  fw::glib::UniqueFd report_read(report[0]);
  fw::glib::UniqueFd report_write(report[1]);
  const std::string program_name(program);
  auto argv = argument_vector(program_name, arguments);

  const pid_t intermediate = ::fork();
  if (intermediate < 0) return std::unexpected(os_error_text(errno));
  if (intermediate == 0) {
    // Only async-signal-safe calls from here on: the shell has other threads.
    const pid_t program_pid = ::fork();
    if (program_pid < 0) report_and_exit(report_write.get(), errno);
    if (program_pid > 0) ::_exit(0);
    if (dev_null &&
        (::dup2(dev_null.get(), STDOUT_FILENO) < 0 || ::dup2(dev_null.get(), STDERR_FILENO) < 0)) {
      report_and_exit(report_write.get(), errno);
    }
    reset_signals_in_child();
    ::execve(path->c_str(), argv.data(), environ);
    report_and_exit(report_write.get(), errno);
  }
  report_write.reset();
  // Only its end matters, not its status: it has forked the program or reported why not.
  [[maybe_unused]] const auto ended = wait_for(intermediate);
  int child_error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report_read.get(), &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof child_error)) {
    return std::unexpected(os_error_text(child_error));
  }
  return {};
}

}  // namespace orvik::shell
