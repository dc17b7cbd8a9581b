// Carries work to the GTK thread. Work posted from other threads runs in the order posted;
// callers that need an answer wait on a promise that the posted closure fulfils. The GTK
// thread itself never waits on itself: it runs the work inline. Once the loop has ended, work
// that has not run is cancelled and further posts fail at once.
#pragma once

#include <deque>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace fw::detail {

inline constexpr std::string_view kLoopGone = "the event loop is not running";

class MainThread : public std::enable_shared_from_this<MainThread> {
 public:
  // The calling thread becomes the GTK thread.
  void bind_current_thread() noexcept { gtk_thread_ = std::this_thread::get_id(); }
  [[nodiscard]] bool is_current() const noexcept {
    return std::this_thread::get_id() == gtk_thread_;
  }
  [[nodiscard]] bool gone() const;

  // The loop has ended: cancels what is still queued (their waiters get kLoopGone).
  void mark_gone();

  // Runs `run` on the GTK thread later, also when called there. `cancel` runs instead (on the
  // thread that ends the loop) when the loop ends first. Fails when the loop is gone.
  [[nodiscard]] std::expected<void, std::string> post(std::function<void()> run,
                                                      std::function<void()> cancel = {});

  // Runs `fn` on the GTK thread and returns its result: inline there, posted and awaited from
  // other threads. Exceptions of `fn` become errors.
  template <class T>
  [[nodiscard]] std::expected<T, std::string> call(std::function<std::expected<T, std::string>()> fn) {
    if (is_current()) return guarded(fn);
    auto promise = std::make_shared<std::promise<std::expected<T, std::string>>>();
    auto future = promise->get_future();
    auto posted = post([promise, fn = std::move(fn)] { promise->set_value(guarded(fn)); },
                       [promise] { promise->set_value(std::unexpected(std::string(kLoopGone))); });
    if (!posted) return std::unexpected(posted.error());
    return future.get();
  }

 private:
  struct Work {
    std::function<void()> run;
    std::function<void()> cancel;
  };

  template <class T>
  static std::expected<T, std::string> guarded(
      const std::function<std::expected<T, std::string>()>& fn) noexcept {
    try {
      return fn();
    } catch (const std::exception& error) {
      return std::unexpected(std::string(error.what()));
    } catch (...) {
      return std::unexpected(std::string("unknown error"));
    }
  }

  static int drain(void* self) noexcept;
  void run_queued() noexcept;

  std::thread::id gtk_thread_;
  mutable std::mutex mutex_;
  std::deque<Work> queue_;
  bool scheduled_ = false;
  bool gone_ = false;
};

}  // namespace fw::detail
