// The newest signed-out-at stamp that this process has already answered.
#pragma once

#include <atomic>
#include <cstdint>

namespace orvik::signin {

// Written by the start-up sign-in and the forget-here command (one exchange each) and by the
// signed-out-elsewhere check; 0 until then.
extern std::atomic<std::int64_t> LAST_SEEN_SIGNED_OUT_AT;

}  // namespace orvik::signin
