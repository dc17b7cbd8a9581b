// Setting a file's modification time relative to now, for the stale-lock rules.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace orvik::signin::test {

inline void set_age(const std::filesystem::path& file, std::chrono::seconds age) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const timespec times[2] = {now, {now.tv_sec - age.count(), now.tv_nsec}};
  if (::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    throw std::runtime_error("cannot set the modification time");
  }
}

}  // namespace orvik::signin::test
