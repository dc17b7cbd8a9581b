// The async runtime with real threads: tasks, blocking jobs and their continuations, lost jobs,
// and reuse of blocking threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "blocking_pool.h"
#include "framework/runtime/runtime.h"

namespace {

using namespace std::chrono_literals;
using fw::rt::JobLost;

// Waits for a number of arrivals. The deadline only keeps a broken runtime from hanging the
// test run; it measures nothing.
class Arrivals {
 public:
  void arrive() {
    std::lock_guard lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  [[nodiscard]] bool wait_for(int expected) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 60s, [&] { return count_ >= expected; });
  }
  [[nodiscard]] int count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

// A gate that jobs wait at until the test opens it.
class Gate {
 public:
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  [[nodiscard]] bool wait() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 60s, [&] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

TEST(Runtime, TaskIsContinuedWithTheResultOfItsBlockingJob) {
  Arrivals done;
  std::atomic<int> result{0};
  std::atomic<bool> continued_on_job_thread{true};
  fw::rt::spawn([&] {
    auto job_thread = std::make_shared<std::thread::id>();
    fw::rt::spawn_blocking<std::string>(
        [job_thread] {
          *job_thread = std::this_thread::get_id();
          return std::string("forty-two");
        },
        [&, job_thread](std::expected<std::string, JobLost> value) {
          continued_on_job_thread = std::this_thread::get_id() == *job_thread;
          result = value && *value == "forty-two" ? 42 : -1;
          done.arrive();
        });
  });
  ASSERT_TRUE(done.wait_for(1));
  EXPECT_EQ(result, 42);
  EXPECT_FALSE(continued_on_job_thread);
}

TEST(Runtime, RunsManyTasksAtOnce) {
  constexpr int kTasks = 2000;
  Arrivals done;
  for (int i = 0; i < kTasks; ++i) fw::rt::spawn([&] { done.arrive(); });
  ASSERT_TRUE(done.wait_for(kTasks));
  EXPECT_EQ(done.count(), kTasks);
}

// Every job waits until the last one has started, so this passes only when each job has a
// thread of its own, more of them than there are worker threads, while the worker pool stays
// free for other tasks.
TEST(Runtime, BlockingJobsRunSideBySideWithoutHoldingWorkers) {
  constexpr int kJobs = 64;
  Arrivals started;
  Arrivals finished;
  Gate gate;
  for (int i = 0; i < kJobs; ++i) {
    fw::rt::spawn([&] {
      fw::rt::spawn_blocking<bool>(
          [&] {
            started.arrive();
            return gate.wait();
          },
          [&](std::expected<bool, JobLost> opened) {
            if (opened && *opened) finished.arrive();
          });
    });
  }
  ASSERT_TRUE(started.wait_for(kJobs));
  // A task still gets a worker while all the jobs wait.
  Arrivals task_ran;
  fw::rt::spawn([&] { task_ran.arrive(); });
  ASSERT_TRUE(task_ran.wait_for(1));
  gate.open();
  ASSERT_TRUE(finished.wait_for(kJobs));
}

TEST(Runtime, JobThatThrowsIsReportedAsLost) {
  Arrivals done;
  std::atomic<bool> lost{false};
  std::atomic<bool> void_lost{false};
  fw::rt::spawn_blocking<int>([]() -> int { throw std::runtime_error("boom"); },
                              [&](std::expected<int, JobLost> value) {
                                lost = !value.has_value();
                                done.arrive();
                              });
  fw::rt::spawn_blocking<void>([] { throw 7; },
                               [&](std::expected<void, JobLost> value) {
                                 void_lost = !value.has_value();
                                 done.arrive();
                               });
  ASSERT_TRUE(done.wait_for(2));
  EXPECT_TRUE(lost);
  EXPECT_TRUE(void_lost);
}

TEST(Runtime, ThrowingTaskOrContinuationDoesNotStopThePool) {
  fw::rt::spawn([] { throw std::runtime_error("task failure"); });
  Arrivals done;
  fw::rt::spawn_blocking<int>([] { return 1; },
                              [](std::expected<int, JobLost>) { throw std::logic_error("then"); });
  fw::rt::spawn_blocking<int>([] { return 2; },
                              [&](std::expected<int, JobLost> v) {
                                if (v && *v == 2) done.arrive();
                              });
  for (int i = 0; i < 100; ++i) fw::rt::spawn([&] { done.arrive(); });
  ASSERT_TRUE(done.wait_for(101));
}

TEST(Runtime, MoveOnlyResultsReachTheirWaiter) {
  Arrivals done;
  std::atomic<int> seen{0};
  fw::rt::spawn_blocking<std::unique_ptr<int>>(
      [] { return std::make_unique<int>(5); },
      [&](std::expected<std::unique_ptr<int>, JobLost> value) {
        seen = value && *value ? **value : -1;
        done.arrive();
      });
  ASSERT_TRUE(done.wait_for(1));
  EXPECT_EQ(seen, 5);
}

// Waits until every blocking thread is idle again, so the next job can only be served by reuse.
fw::rt::detail::BlockingPoolCounts settle() {
  for (;;) {
    const auto counts = fw::rt::detail::blocking_pool_counts();
    if (counts.idle == counts.threads) return counts;
    std::this_thread::yield();
  }
}

// Each job is started only once every blocking thread is idle, so a pool that reuses its
// threads never needs a new one; threads may still end after their idle time, which only
// lowers the count.
TEST(Runtime, ReusesIdleBlockingThreads) {
  Arrivals done;
  std::atomic<int> reused_checks{0};
  auto previous = settle();
  for (int i = 1; i <= 20; ++i) {
    fw::rt::spawn_blocking<int>([] { return 0; },
                                [&](std::expected<int, JobLost>) { done.arrive(); });
    ASSERT_TRUE(done.wait_for(i));
    const auto now = settle();
    if (previous.threads > 0) {
      EXPECT_LE(now.threads, previous.threads) << "job " << i << " started a new thread";
      ++reused_checks;
    }
    EXPECT_GE(now.threads, 1u);
    previous = now;
  }
  EXPECT_GT(reused_checks, 0);
}

}  // namespace
