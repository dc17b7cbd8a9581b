// Takes the device lock in a process of its own, for the tests of the lock across processes.
//
//   lock_helper hold DIR            take the lock (3 s wait), print "held", then wait to be killed
//   lock_helper stress DIR SECONDS  until SECONDS have passed: take the lock, check that nobody
//                                   else is inside, add one to DIR/counter; print the count
//   lock_helper race DIR START_NS   at START_NS (wall clock, ns since the epoch) take the lock
//                                   once, stay inside for a moment, release; print "ok"
//   lock_helper guard DIR           take the takeover guard, print "guarded", then wait to be
//                                   killed, as a process stopped inside a takeover would
//
// Exit codes: 0 done, 1 usage, 2 the lock was not taken (hold), 3 two holders at once,
// 4 a file error.
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "detail/takeover_guard.h"
#include "device_lock.h"

namespace {

using orvik::signin::acquire_device_lock;
using orvik::signin::release_device_lock;
using namespace std::chrono_literals;

int hold(const std::filesystem::path& dir) {
  auto lock = acquire_device_lock(dir, 3s);
  if (!lock) {
    std::puts("busy");
    return 2;
  }
  std::puts("held");
  std::fflush(stdout);
  for (;;) ::pause();
}

std::optional<long long> read_counter(const std::filesystem::path& file) {
  std::ifstream in(file);
  long long value = 0;
  if (!in) return 0;  // the first holder finds no counter yet
  if (!(in >> value)) return std::nullopt;
  return value;
}

bool write_counter(const std::filesystem::path& file, long long value) {
  std::ofstream out(file, std::ios::trunc);
  out << value << '\n';
  return static_cast<bool>(out.flush());
}

// Creates DIR/inside, which exists only while someone holds the lock: finding it already
// there means that two hold the lock at once.
bool enter(const std::filesystem::path& inside) {
  const int mark = ::open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (mark < 0) return false;
  ::close(mark);
  return true;
}

int stress(const std::filesystem::path& dir, int seconds) {
  const auto inside = dir / "inside";
  const auto counter = dir / "counter";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  long long mine = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    auto lock = acquire_device_lock(dir, 3s);
    if (!lock) continue;  // busy for 3 s: try again
    if (!enter(inside)) {
      std::printf("overlap\n");
      return 3;
    }
    const auto value = read_counter(counter);
    if (!value || !write_counter(counter, *value + 1)) return 4;
    ++mine;
    if (::unlink(inside.c_str()) != 0) return 4;
    release_device_lock(*lock);
  }
  std::printf("%lld\n", mine);
  return 0;
}

long long wall_clock_ns() noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// Every racer starts at the same instant, so that several find the same stale lock: sleep
// until just before it, then spin, since a sleeper wakes up too late by far.
void wait_until(long long start_ns) noexcept {
  const long long wake_ns = start_ns - 2'000'000;
  const timespec wake{static_cast<time_t>(wake_ns / 1'000'000'000),
                      static_cast<long>(wake_ns % 1'000'000'000)};
  while (::clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
  }
  while (wall_clock_ns() < start_ns) {
  }
}

int race(const std::filesystem::path& dir, long long start_ns) {
  wait_until(start_ns);
  auto lock = acquire_device_lock(dir, 3s);
  if (!lock) {
    std::puts("busy");
    return 2;
  }
  const auto inside = dir / "inside";
  if (!enter(inside)) {
    std::puts("overlap");
    return 3;
  }
  // Long enough for a second holder to show up, short enough for all to pass within the wait.
  std::this_thread::sleep_for(5ms);
  if (::unlink(inside.c_str()) != 0) return 4;
  release_device_lock(*lock);
  std::puts("ok");
  return 0;
}

int guard(const std::filesystem::path& dir) {
  const int file = ::open((dir / orvik::signin::detail::TAKEOVER_GUARD_FILE).c_str(),
                          O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0 || ::flock(file, LOCK_EX) != 0) return 4;
  std::puts("guarded");
  std::fflush(stdout);
  for (;;) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "hold" && argc == 3) return hold(argv[2]);
  if (mode == "stress" && argc == 4) return stress(argv[2], std::stoi(argv[3]));
  if (mode == "race" && argc == 4) return race(argv[2], std::stoll(argv[3]));
  if (mode == "guard" && argc == 3) return guard(argv[2]);
  std::fputs("usage: lock_helper hold DIR | stress DIR SECONDS | race DIR START_NS | guard DIR\n",
             stderr);
  return 1;
}
