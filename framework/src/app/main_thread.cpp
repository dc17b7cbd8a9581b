#include "main_thread.h"

#include <glib.h>

#include "framework/glib/gunique.h"

namespace fw::detail {

bool MainThread::gone() const {
  std::scoped_lock lock(mutex_);
  return gone_;
}

void MainThread::mark_gone() {
  std::deque<Work> pending;
  {
    std::scoped_lock lock(mutex_);
    gone_ = true;
    pending.swap(queue_);
  }
  for (Work& work : pending) {
    if (!work.cancel) continue;
    try {
      work.cancel();
    } catch (...) {
      // A cancel only fulfils a promise; nothing to recover.
    }
  }
}

std::expected<void, std::string> MainThread::post(std::function<void()> run,
                                                  std::function<void()> cancel) {
  bool schedule = false;
  {
    std::scoped_lock lock(mutex_);
    if (gone_) return std::unexpected(std::string(kLoopGone));
    queue_.push_back(Work{std::move(run), std::move(cancel)});
    schedule = !std::exchange(scheduled_, true);
  }
  if (schedule) {
    // One idle source drains everything queued meanwhile; it keeps this object alive. An idle
    // source (unlike g_main_context_invoke) never runs inline, so work posted on the GTK thread
    // runs after the current handler, as posting promises.
    auto* keep = new std::shared_ptr<MainThread>(shared_from_this());
    glib::GUnique<GSource> source(g_idle_source_new());
    g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
    g_source_set_callback(source.get(), &MainThread::drain, keep, [](void* data) {
      delete static_cast<std::shared_ptr<MainThread>*>(data);
    });
    g_source_attach(source.get(), nullptr);
  }
  return {};
}

int MainThread::drain(void* self) noexcept {
  (*static_cast<std::shared_ptr<MainThread>*>(self))->run_queued();
  return G_SOURCE_REMOVE;
}

void MainThread::run_queued() noexcept {
  std::deque<Work> batch;
  {
    std::scoped_lock lock(mutex_);
    batch.swap(queue_);
    scheduled_ = false;
  }
  for (Work& work : batch) {
    try {
      work.run();
    } catch (...) {
      // Posted work reports its own errors; an escaped exception must not reach GLib.
    }
  }
}

}  // namespace fw::detail
