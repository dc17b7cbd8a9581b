#include "now_ms.h"

namespace orvik::signin {

std::int64_t epoch_ms(std::chrono::system_clock::time_point time) noexcept {
  const auto since_epoch = time.time_since_epoch();
  if (since_epoch < std::chrono::system_clock::duration::zero()) return 0;
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
}

std::int64_t now_ms() noexcept { return epoch_ms(std::chrono::system_clock::now()); }

}  // namespace orvik::signin
