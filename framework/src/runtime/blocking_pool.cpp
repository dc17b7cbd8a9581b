// The blocking pool: each job gets a thread of its own. Threads that finish wait a while for
// the next job before they end, so bursts of jobs reuse them; the number of threads is bounded,
// and jobs beyond the bound wait for a thread to come free.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

#include "blocking_pool.h"
#include "framework/runtime/runtime.h"
#include "start_thread.h"

namespace fw::rt::detail {
namespace {

constexpr std::size_t kMaxThreads = 512;
constexpr auto kKeepAlive = std::chrono::seconds(10);

class BlockingPool {
 public:
  void push(std::move_only_function<void()> job) {
    bool start_thread = false;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
      // Every queued job needs a thread of its own: wake an idle one while there are enough of
      // them for the whole queue, otherwise start one.
      if (queue_.size() > idle_ && threads_ < kMaxThreads) {
        ++threads_;
        start_thread = true;
      }
    }
    if (start_thread) {
      start_detached_thread([this] { run(); });
    } else {
      wake_.notify_one();
    }
  }

  BlockingPoolCounts counts() {
    std::lock_guard lock(mutex_);
    return {threads_, idle_};
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      const bool has_job = wake_.wait_for(lock, kKeepAlive, [this] { return !queue_.empty(); });
      --idle_;
      if (!has_job) break;
      std::move_only_function<void()> job = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      try {
        job();
      } catch (...) {
        // Jobs from spawn_blocking catch their own exceptions; anything else is dropped here.
      }
      job = nullptr;  // release what the job captured before waiting for the next
      lock.lock();
    }
    --threads_;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::move_only_function<void()>> queue_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
};

BlockingPool& blocking_pool() {
  // NOTE: never destroyed, for the same reason as the worker pool: its threads may outlive
  // static destruction.
  static BlockingPool* const pool = new BlockingPool();
  return *pool;
}

}  // namespace

void submit_blocking(std::move_only_function<void()> job) {
  if (job) blocking_pool().push(std::move(job));
}

BlockingPoolCounts blocking_pool_counts() { return blocking_pool().counts(); }

}  // namespace fw::rt::detail
