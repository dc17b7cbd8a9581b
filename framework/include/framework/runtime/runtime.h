// The process-wide async runtime: a worker pool for tasks and a blocking pool for jobs that
// wait on the outside world (secret store, network, file locks).
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace fw::rt {

// Runs `task` on the worker pool (created on first use) and returns at once. A task that throws
// is dropped; the process goes on.
void spawn(std::function<void()> task);

// What a waiter receives when its job ended without a result (an exception escaped it).
struct JobLost {};

namespace detail {
// Runs `job` on a thread of the blocking pool: an idle one when there is one, else a new one
// while the pool is below its bound, else the job waits for the next thread to come free.
// Failing to start a thread is fatal.
void submit_blocking(std::move_only_function<void()> job);
}  // namespace detail

// Runs `job` on the blocking pool, then `then` with its result on a worker thread. The caller
// (typically a task) returns at once, so no worker thread is held while the job runs.
template <class T>
void spawn_blocking(std::function<T()> job, std::function<void(std::expected<T, JobLost>)> then) {
  detail::submit_blocking([job = std::move(job), then = std::move(then)]() mutable {
    // NOTE: the result lives on the heap so that the continuation stays copyable for spawn()
    // even when T is move-only.
    auto result = std::make_shared<std::expected<T, JobLost>>(std::unexpected(JobLost{}));
    try {
      if constexpr (std::is_void_v<T>) {
        job();
        *result = std::expected<T, JobLost>{};
      } else {
        *result = job();
      }
    } catch (...) {
      // The job is lost; its waiter hears of it through the JobLost value.
    }
    spawn([then = std::move(then), result = std::move(result)] { then(std::move(*result)); });
  });
}

}  // namespace fw::rt
