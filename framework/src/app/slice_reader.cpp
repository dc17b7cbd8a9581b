#include "slice_reader.h"

#include <glib.h>

#include <algorithm>

#include "framework/glib/gunique.h"

namespace fw::detail {
namespace {

struct SliceJob {
  RequestText text;
  std::size_t at;
  std::size_t max_bytes;
  SlicesRead done;
  std::string read;
};

void finish(SliceJob& job, std::expected<std::string, std::string> outcome) {
  auto done = std::exchange(job.done, nullptr);
  if (done) done(std::move(outcome));
}

// Reads the next slice; true while there is more to read.
bool read_next(SliceJob& job) {
  const std::size_t end = job.text.slice_end(job.at + kSliceUnits);
  auto piece = job.text.slice(job.at, end);
  if (!piece) {
    finish(job, std::unexpected(std::move(piece.error())));
    return false;
  }
  if (piece->size() > job.max_bytes - job.read.size()) {
    finish(job, std::unexpected(std::string("invalid request: too large")));
    return false;
  }
  job.read += *piece;
  job.at = end;
  if (job.at < job.text.length()) return true;
  finish(job, std::move(job.read));
  return false;
}

gboolean read_slice(gpointer data) noexcept {
  auto& job = *static_cast<SliceJob*>(data);
  try {
    return read_next(job) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  } catch (...) {
    finish(job, std::unexpected(std::string("invalid request: unreadable")));
    return G_SOURCE_REMOVE;
  }
}

}  // namespace

void read_in_slices(RequestText text, std::size_t from, std::size_t max_bytes, SlicesRead done) {
  const std::size_t units = text.length() > from ? text.length() - from : 0;
  auto* job = new SliceJob{std::move(text), from, max_bytes, std::move(done), {}};
  // Each unit is at least one byte; most requests are ASCII.
  job->read.reserve(std::min(units, max_bytes));
  glib::GUnique<GSource> source(g_idle_source_new());
  // Below drawing and input, so that those come first between two slices.
  g_source_set_priority(source.get(), G_PRIORITY_DEFAULT_IDLE);
  g_source_set_callback(source.get(), &read_slice, job,
                        [](gpointer data) { delete static_cast<SliceJob*>(data); });
  g_source_attach(source.get(), nullptr);
}

}  // namespace fw::detail
