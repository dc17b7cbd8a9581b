#include "slice_reader.h"

#include <algorithm>
#include <optional>

namespace fw::detail {

struct SliceJob {
  RequestText text;
  std::size_t at;
  std::size_t max_bytes;
  SlicesRead done;
  std::string read;
};

namespace {

using Outcome = std::expected<std::string, std::string>;

Outcome refused(const char* reason) { return std::unexpected(std::string(reason)); }

// Reads the job's next slice; the outcome once there is nothing more to read.
std::optional<Outcome> next_slice(SliceJob& job) {
  const std::size_t end = job.text.slice_end(job.at + kSliceUnits);
  auto piece = job.text.slice(job.at, end);
  if (!piece) return Outcome(std::unexpected(std::move(piece.error())));
  if (piece->size() > job.max_bytes - job.read.size()) return refused("invalid request: too large");
  job.read += *piece;
  job.at = end;
  if (job.at < job.text.length()) return std::nullopt;
  return Outcome(std::move(job.read));
}

}  // namespace

SliceReader::SliceReader() = default;

SliceReader::~SliceReader() {
  if (source_) g_source_destroy(source_.get());
}

void SliceReader::read(RequestText text, std::size_t from, std::size_t max_bytes, SlicesRead done) {
  const std::size_t units = text.length() > from ? text.length() - from : 0;
  auto job = std::make_unique<SliceJob>(SliceJob{std::move(text), from, max_bytes, std::move(done), {}});
  // Each unit is at least one byte; most requests are ASCII.
  job->read.reserve(std::min(units, max_bytes));
  jobs_.push_back(std::move(job));
  if (source_) return;
  source_.reset(g_idle_source_new());
  // Below drawing and input, so that those come first between two slices.
  g_source_set_priority(source_.get(), G_PRIORITY_DEFAULT_IDLE);
  g_source_set_callback(source_.get(), &SliceReader::turn, this, nullptr);
  g_source_attach(source_.get(), nullptr);
}

void SliceReader::read_front() {
  std::optional<Outcome> outcome;
  try {
    outcome = next_slice(*jobs_.front());
  } catch (...) {
    outcome = refused("invalid request: unreadable");
  }
  if (!outcome) return;
  // Taken out first: `done` may give the reader another text.
  const std::unique_ptr<SliceJob> finished = std::move(jobs_.front());
  jobs_.pop_front();
  if (finished->done) finished->done(std::move(*outcome));
}

gboolean SliceReader::turn(gpointer self) noexcept {
  auto& reader = *static_cast<SliceReader*>(self);
  try {
    reader.read_front();
  } catch (...) {
    // `done` belongs to the channel and answers for itself.
  }
  if (!reader.jobs_.empty()) return G_SOURCE_CONTINUE;
  reader.source_.reset();  // the loop lets go of it as this returns
  return G_SOURCE_REMOVE;
}

}  // namespace fw::detail
