/*
 * Starts a thread and detaches it at once: nobody can join it, so whatever `body` refers to must
 * live for as long as the thread runs.
 */
#include "start_thread.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <system_error>

namespace fw::rt::detail {

void start_detached_thread(std::move_only_function<void()> body) noexcept {
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "fatal: the async runtime could not start a thread: %s\n", error.what());
    std::abort();
  } catch (...) {
    std::fputs("fatal: the async runtime could not start a thread\n", stderr);
    std::abort();
  }
}

}  // namespace fw::rt::detail
