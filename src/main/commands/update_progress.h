// The payload of the "orvik://update-progress" event.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace orvik::shell {

inline constexpr std::string_view update_progress_event = "orvik://update-progress";

struct UpdateProgress {
  std::uint64_t received = 0;
  std::uint64_t total = 0;
  std::int32_t percent = -1;  // rounded, at most 100; -1 while the total is unknown (0)
};

[[nodiscard]] std::int32_t progress_percent(std::uint64_t received, std::uint64_t total) noexcept;

[[nodiscard]] UpdateProgress make_update_progress(std::uint64_t received,
                                                  std::uint64_t total) noexcept;

// {"received":..,"total":..,"percent":..} with the keys in that order.
[[nodiscard]] nlohmann::ordered_json to_json(const UpdateProgress& progress);

}  // namespace orvik::shell
