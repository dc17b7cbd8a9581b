#include "signed_out_marker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>

#include "detail/own_directory.h"
#include "framework/text/utf8.h"

namespace orvik::signin {
namespace {

// O_NONBLOCK keeps a FIFO planted under the marker's name from stalling the caller.
constexpr int MARKER_OPEN_FLAGS = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// A stamp with white space around it fits many times over; what is longer is no marker, and
// reading it whole would stall every check.
constexpr std::size_t MARKER_LIMIT = 4096;

// The whole content of a regular file of at most MARKER_LIMIT bytes.
std::optional<std::string> read_small_regular_file(int dir_fd, std::string_view name) {
  const fw::glib::UniqueFd file(::openat(dir_fd, name.data(), O_RDONLY | MARKER_OPEN_FLAGS));
  if (!file) return std::nullopt;
  struct stat status{};
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // One byte past the limit tells a file that fills it from one that runs on.
  std::string content(MARKER_LIMIT + 1, '\0');
  std::size_t size = 0;
  while (size < content.size()) {
    const ssize_t got = ::read(file.get(), content.data() + size, content.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  if (size > MARKER_LIMIT) return std::nullopt;
  content.resize(size);
  return content;
}

}  // namespace

std::optional<std::int64_t> parse_signed_out_at(std::string_view text) noexcept {
  if (!fw::text::is_valid_utf8(text)) return std::nullopt;
  std::string_view number = fw::text::trim_unicode_white_space(text);
  std::string_view digits = number;
  if (!number.empty() && number.front() == '+') {
    number.remove_prefix(1);  // from_chars takes no '+'
    digits = number;
  } else if (!number.empty() && number.front() == '-') {
    digits.remove_prefix(1);
  }
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::int64_t read_signed_out_at(const std::filesystem::path& dir) {
  const auto dir_fd = detail::open_own_directory(dir);
  if (!dir_fd) return 0;
  const auto content = read_small_regular_file(dir_fd->get(), SIGNED_OUT_AT_FILE);
  if (!content) return 0;
  return parse_signed_out_at(*content).value_or(0);
}

void write_signed_out_at(const std::filesystem::path& dir, std::int64_t value) noexcept {
  try {
    const auto dir_fd = detail::open_own_directory(dir);
    if (!dir_fd) return;
    const fw::glib::UniqueFd file(::openat(dir_fd->get(), SIGNED_OUT_AT_FILE.data(),
                                         O_WRONLY | O_CREAT | O_TRUNC | MARKER_OPEN_FLAGS, 0666));
    if (!file) return;
    struct stat status{};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    (void)detail::write_all(file.get(), std::to_string(value) + "\n");
  } catch (...) {
    // Out of memory: the marker stays as it was, as with any other write failure.
  }
}

}  // namespace orvik::signin
