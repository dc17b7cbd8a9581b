// What the blocking pool holds right now, for tests that check thread reuse.
#pragma once

#include <cstddef>

namespace fw::rt::detail {

struct BlockingPoolCounts {
  std::size_t threads = 0;  // started and not yet ended
  std::size_t idle = 0;     // waiting for a job
};

[[nodiscard]] BlockingPoolCounts blocking_pool_counts();

}  // namespace fw::rt::detail
