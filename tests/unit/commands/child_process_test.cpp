/*
 * Tests starting programs in both ways, waited for and detached, by running small shell scripts
 * and looking at what they leave behind. Evidence comes from wait statuses, files in a temporary
 * folder and this process's own redirected output streams. Several tests change process-wide
 * state, such as PATH, the SIGCHLD action or the standard streams, and put it back before checking
 * results, so they can't share the process with tests running in parallel.
 */
#include "../../../src/main/commands/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

namespace orvik::shell {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Waits for a file that a detached program writes, for at most ten seconds.
std::string wait_for_file(const std::string& path) {
  // Polls 1000 times, 10 ms apart. It looks for the ".done" marker, which the scripts create last,
  // because the output file itself could exist while still half written.
  for (int i = 0; i < 1000; ++i) {
    if (std::filesystem::exists(path + ".done")) return read_file(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "(never written)";
}

// Runs `body` with this process's stdout and stderr sent to one file, and returns what arrived.
template <class Body>
std::string captured_output(const TempFolder& temp, Body body) {
  const std::string path = temp.file("captured");
  // Text already buffered would otherwise be flushed into the capture file later and be taken for
  // the body's output.
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved_out = ::dup(STDOUT_FILENO);
  const int saved_err = ::dup(STDERR_FILENO);
  // Both streams share one open file and so one offset, which keeps their output in the order
  // written instead of overwriting each other.
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, STDOUT_FILENO);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
  body();
  // Flushed while the redirection still stands, so that buffered text from the body lands in the
  // file.
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(saved_out, STDOUT_FILENO);
  ::dup2(saved_err, STDERR_FILENO);
  ::close(saved_out);
  ::close(saved_err);
  return read_file(path);
}

TEST(RunAndWait, GivesTheWaitStatus) {
  // The result is a raw wait status, not an exit code: on Linux, exit 3 arrives as 768 (3 * 256),
  // hence the WIFEXITED and WEXITSTATUS macros.
  const std::vector<std::string> arguments{"-c", "exit 3"};
  const auto status = run_and_wait("/bin/sh", arguments, ChildOutput::inherited);
  ASSERT_TRUE(status) << status.error();
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 3);
}

TEST(RunAndWait, PassesEveryArgumentVerbatimWithoutAShell) {
  TempFolder temp;
  const std::string out = temp.file("args");
  // After "-c" and the script, the next argument becomes $0, here the output path, and the rest
  // become "$@". Printing each in brackets makes spaces and the empty argument visible, and an
  // unexpanded $(touch x) shows that no other shell read it.
  const std::vector<std::string> arguments{
      "-c", "printf '[%s]' \"$@\" > \"$0\"", out, "--", "-C", " two  spaces ", "$(touch x)", ""};
  ASSERT_TRUE(run_and_wait("sh", arguments, ChildOutput::inherited));
  EXPECT_EQ(read_file(out), "[--][-C][ two  spaces ][$(touch x)][]");
}

TEST(RunAndWait, FindsProgramsOnPath) {
  TempFolder temp;
  write_file(temp.file("probe-me"), "#!/bin/sh\nexit 7\n");
  ::chmod(temp.file("probe-me").c_str(), 0755);
  const char* saved = std::getenv("PATH");
  // Copied, because the setenv below can invalidate the pointer getenv returned.
  const std::string restore = saved != nullptr ? saved : "";
  ::setenv("PATH", (temp.path().string() + ":/usr/bin:/bin").c_str(), 1);
  const auto status = run_and_wait("probe-me", {}, ChildOutput::discarded);
  ::setenv("PATH", restore.c_str(), 1);
  ASSERT_TRUE(status);
  EXPECT_EQ(WEXITSTATUS(*status), 7);
}

TEST(RunAndWait, AMissingProgramIsAStartError) {
  // The failure comes back as an error, unlike a shell, which would report a missing program as
  // exit status 127.
  const auto status = run_and_wait("no-such-program-here", {}, ChildOutput::inherited);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), "No such file or directory (os error 2)");
}

TEST(RunAndWait, AnEndWhoseStatusWasNeverSeenIsNoSuccess) {
  // An ignored SIGCHLD (which a parent can hand down) lets the kernel reap the child unseen:
  // a probe of a program that failed must then not read as "exited with 0".
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction saved {};
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &saved), 0);
  const std::vector<std::string> arguments{"-c", "exit 1"};
  const auto status = run_and_wait("/bin/sh", arguments, ChildOutput::discarded);
  // Both calls run while SIGCHLD is ignored, and the old action returns before the first assertion
  // on their results, since a failing ASSERT leaves the test at once.
  const auto detached = start_detached("/bin/sh", arguments, ChildOutput::discarded);
  ::sigaction(SIGCHLD, &saved, nullptr);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), "No child processes (os error 10)");
  // Starting without waiting needs no status, so it still succeeds.
  EXPECT_TRUE(detached) << detached.error();
}

TEST(ChildOutputStreams, DiscardedGoesNowhereInheritedReachesTheShellsStreams) {
  TempFolder temp;
  const std::vector<std::string> arguments{"-c", "echo to-out; echo to-err >&2"};
  // ASSERT_TRUE returns only from the lambda, so captured_output still restores the streams after
  // a failure.
  const auto discarded = captured_output(
      temp, [&] { ASSERT_TRUE(run_and_wait("/bin/sh", arguments, ChildOutput::discarded)); });
  EXPECT_EQ(discarded, "");
  const auto inherited = captured_output(
      temp, [&] { ASSERT_TRUE(run_and_wait("/bin/sh", arguments, ChildOutput::inherited)); });
  EXPECT_EQ(inherited, "to-out\nto-err\n");
}

TEST(StartDetached, RunsTheProgramAndLeavesNoChildToReap) {
  TempFolder temp;
  const std::string out = temp.file("detached");
  // The sleep keeps the program running while waitpid looks. Were it still a child of this
  // process, waitpid would return 0 for it instead of failing with ECHILD.
  const std::vector<std::string> arguments{
      "-c", "sleep 0.2; printf '%s %s' \"$PPID\" \"$1\" > \"$0\"; touch \"$0.done\"", out, "-x y"};
  ASSERT_TRUE(start_detached("/bin/sh", arguments, ChildOutput::discarded));
  // Neither the intermediate nor the program is left as this process's child.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  const std::string written = wait_for_file(out);
  // The first space ends the parent's process id, so "4321 -x y" splits into "4321" and "-x y"
  // even though the argument contains a space itself.
  const auto space = written.find(' ');
  ASSERT_NE(space, std::string::npos) << written;
  EXPECT_NE(written.substr(0, space), std::to_string(::getpid()));
  EXPECT_EQ(written.substr(space + 1), "-x y");
}

TEST(StartDetached, DiscardsOutputWhenAsked) {
  TempFolder temp;
  const std::string done = temp.file("quiet");
  const std::vector<std::string> arguments{"-c", "echo loud; echo louder >&2; touch \"$0.done\"",
                                           done};
  const auto output = captured_output(temp, [&] {
    ASSERT_TRUE(start_detached("/bin/sh", arguments, ChildOutput::discarded));
    // Waiting inside the capture keeps the streams redirected until the program has written
    // everything.
    wait_for_file(done);
  });
  EXPECT_EQ(output, "");
}

TEST(StartDetached, ReportsAFailedExecOfTheProgram) {
  TempFolder temp;
  write_file(temp.file("not-executable"), "#!/bin/sh\n");
  ::chmod(temp.file("not-executable").c_str(), 0644);
  // Without any execute bit the exec is refused, and that error must reach the caller even though
  // nobody waits for the program.
  const auto started = start_detached(temp.file("not-executable"), {}, ChildOutput::discarded);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "Permission denied (os error 13)");

  const auto missing = start_detached("no-such-program-here", {}, ChildOutput::discarded);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace orvik::shell
