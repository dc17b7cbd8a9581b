// The signed-out-at marker: the time of the newest sign-out of the user, in milliseconds
// since the Unix epoch. Any shell that finds it newer than what it last saw signs out too.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvik::signin {

inline constexpr std::string_view SIGNED_OUT_AT_FILE = "signed-out-at";

// The marker of `dir`, or 0 when it is missing, unreadable, longer than 4 KiB or not a
// number. Takes no lock.
[[nodiscard]] std::int64_t read_signed_out_at(const std::filesystem::path& dir);

// An optional sign and decimal digits, with Unicode white space around them; nothing else.
[[nodiscard]] std::optional<std::int64_t> parse_signed_out_at(std::string_view text) noexcept;

// Replaces the marker of `dir` with `value` and a line feed, through a new file in the same
// directory renamed over it, so that the marker holds either the old value or the new one,
// whatever fails and whoever reads meanwhile. Only called while the device lock is held. The
// error describes what failed, for logs; the marker is then as it was.
[[nodiscard]] std::expected<void, std::string> write_signed_out_at(const std::filesystem::path& dir,
                                                                  std::int64_t value);

}  // namespace orvik::signin
