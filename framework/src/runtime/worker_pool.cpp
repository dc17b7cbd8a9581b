// The worker pool behind fw::rt::spawn: a fixed set of threads, started on first use, sharing
// one queue.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "framework/runtime/runtime.h"
#include "start_thread.h"

namespace fw::rt {
namespace {

class WorkerPool {
 public:
  WorkerPool() {
    const unsigned count = std::max(4u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < count; ++i) detail::start_detached_thread([this] { run(); });
  }

  void push(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

 private:
  [[noreturn]] void run() {
    for (;;) {
      std::function<void()> task = next();
      try {
        task();
      } catch (...) {
        // A failing task is dropped; what it held is released by its own destructors.
      }
    }
  }

  std::function<void()> next() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !queue_.empty(); });
    std::function<void()> task = std::move(queue_.front());
    queue_.pop_front();
    return task;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
};

WorkerPool& worker_pool() {
  // NOTE: never destroyed. Its detached threads may still be running tasks while the process
  // exits, so the pool must outlive every static destructor.
  static WorkerPool* const pool = new WorkerPool();
  return *pool;
}

}  // namespace

void spawn(std::function<void()> task) {
  if (task) worker_pool().push(std::move(task));
}

}  // namespace fw::rt
