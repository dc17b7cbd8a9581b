#include "update_progress.h"

#include <algorithm>
#include <cmath>

namespace orvik::shell {

std::int32_t progress_percent(std::uint64_t received, std::uint64_t total) noexcept {
  if (total == 0) return -1;
  const double ratio = static_cast<double>(received) / static_cast<double>(total) * 100.0;
  return static_cast<std::int32_t>(std::min(std::round(ratio), 100.0));
}

UpdateProgress make_update_progress(std::uint64_t received, std::uint64_t total) noexcept {
  return {received, total, progress_percent(received, total)};
}

nlohmann::ordered_json to_json(const UpdateProgress& progress) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["received"] = progress.received;
  json["total"] = progress.total;
  json["percent"] = progress.percent;
  return json;
}

}  // namespace orvik::shell
