// The GTK-thread posting, on a plain GLib loop in the test's main thread.
#include <gtest/gtest.h>

#include <glib.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "framework/glib/gunique.h"
#include "main_thread.h"

namespace fw::detail {
namespace {

// The test's own thread plays the GTK thread. Its loop turns only inside run_until, so posted work
// stays queued until a test lets it run.
class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { main->bind_current_thread(); }

  // Runs the default context until `done` or a few seconds have passed.
  void run_until(const std::function<bool()>& done) {
    // The iterations do not block, so `done` is looked at again on every turn, even when another
    // thread changes it without waking the loop.
    const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (!done() && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, FALSE);
  }

  std::shared_ptr<MainThread> main = std::make_shared<MainThread>();
};

TEST_F(MainThreadTest, OnTheGtkThreadCallsRunInlineAndPostsRunLater) {
  EXPECT_TRUE(main->is_current());
  // Nothing turns the loop here, so a call that queued its work and waited for it would never
  // return.
  const auto answer = main->call<int>([] { return std::expected<int, std::string>(7); });
  EXPECT_EQ(answer.value(), 7);
  bool ran = false;
  ASSERT_TRUE(main->post([&ran] { ran = true; }).has_value());
  EXPECT_FALSE(ran);  // never inline: posting promises "after the current handler"
  run_until([&ran] { return ran; });
  EXPECT_TRUE(ran);
}

TEST_F(MainThreadTest, OtherThreadsWaitForTheAnswerAndWorkRunsInOrder) {
  std::vector<int> order;
  std::atomic<bool> finished{false};
  std::expected<std::thread::id, std::string> seen_on;
  std::jthread worker([&] {
    for (int i = 0; i < 3; ++i)
      static_cast<void>(main->post([&order, i] { order.push_back(i); }));
    // Queued behind the three posts, so once its answer arrives they have run too. `order` needs
    // no lock, since posted work touches it on the loop's thread alone.
    seen_on = main->call<std::thread::id>(
        [] { return std::expected<std::thread::id, std::string>(std::this_thread::get_id()); });
    finished = true;
  });
  // The loop has to turn before the join: the worker is blocked in its call until this thread runs
  // the work.
  run_until([&finished] { return finished.load(); });
  worker.join();
  ASSERT_TRUE(seen_on.has_value());
  EXPECT_EQ(*seen_on, std::this_thread::get_id());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(MainThreadTest, ExceptionsOfCalledWorkBecomeErrors) {
  const auto answer = main->call<int>([]() -> std::expected<int, std::string> {
    throw std::runtime_error("boom");
  });
  EXPECT_EQ(answer.error(), "boom");
}

TEST_F(MainThreadTest, WhenTheLoopIsGoneWaitersAreReleasedAndPostsFail) {
  std::promise<std::expected<int, std::string>> outcome;
  std::atomic<bool> queued{false};
  std::jthread worker([&] {
    queued = true;
    outcome.set_value(main->call<int>([] { return std::expected<int, std::string>(1); }));
  });
  // The loop never runs the call: it ends first.
  while (!queued) std::this_thread::yield();
  // `queued` is set just before the call, so the pause gives the worker time to start waiting.
  // Should it be late, the call meets a loop already gone and gives the same error.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  main->mark_gone();
  auto future = outcome.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(future.get().error(), kLoopGone);
  EXPECT_EQ(main->post([] {}).error(), kLoopGone);
  // A call begun after the end must fail at once, as nothing would ever answer it.
  std::jthread late([&] {
    EXPECT_EQ(main->call<int>([] { return std::expected<int, std::string>(2); }).error(), kLoopGone);
  });
}

}  // namespace
}  // namespace fw::detail
