#include "last_seen_signed_out_at.h"

namespace orvik::signin {

std::atomic<std::int64_t> LAST_SEEN_SIGNED_OUT_AT{0};

}  // namespace orvik::signin
