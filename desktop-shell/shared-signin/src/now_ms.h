// The wall clock as signed milliseconds since the Unix epoch.
#pragma once

#include <chrono>
#include <cstdint>

namespace orvik::signin {

// Whole milliseconds of `time` since the epoch, rounded down; 0 for a time before the epoch.
[[nodiscard]] std::int64_t epoch_ms(std::chrono::system_clock::time_point time) noexcept;

// epoch_ms of the current wall-clock time.
[[nodiscard]] std::int64_t now_ms() noexcept;

}  // namespace orvik::signin
