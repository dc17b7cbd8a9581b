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

// A new marker before it takes the marker's name. Its own name is never the marker's, so a
// reader never finds it, and holds the writing thread's id, which no other living thread of
// any process has: a file already there under it was left by a writer that died.
struct Draft {
  std::string name;
  fw::glib::UniqueFd file;
};

std::expected<Draft, std::string> create_draft(int dir_fd) {
  std::string name = "." + std::string(SIGNED_OUT_AT_FILE) + "." + std::to_string(::gettid());
  constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  fw::glib::UniqueFd file(::openat(dir_fd, name.c_str(), flags, 0666));
  if (!file && errno == EEXIST && ::unlinkat(dir_fd, name.c_str(), 0) == 0) {
    file.reset(::openat(dir_fd, name.c_str(), flags, 0666));
  }
  if (!file) return std::unexpected(detail::errno_text());
  return Draft{std::move(name), std::move(file)};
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

std::expected<void, std::string> write_signed_out_at(const std::filesystem::path& dir,
                                                    std::int64_t value) {
  const auto dir_fd = detail::open_own_directory(dir);
  if (!dir_fd) return std::unexpected(dir_fd.error());
  auto draft = create_draft(dir_fd->get());
  if (!draft) return std::unexpected(std::move(draft.error()));
  const bool written = detail::write_all(draft->file.get(), std::to_string(value) + "\n") &&
                       ::fsync(draft->file.get()) == 0 &&
                       ::renameat(dir_fd->get(), draft->name.c_str(), dir_fd->get(),
                                  SIGNED_OUT_AT_FILE.data()) == 0;
  if (written) return {};
  std::string error = detail::errno_text();
  (void)::unlinkat(dir_fd->get(), draft->name.c_str(), 0);
  return std::unexpected(std::move(error));
}

}  // namespace orvik::signin
