#include "signin_dir.h"

#include <array>
#include <cstdlib>
#include <string>

#include "framework/text/utf8.h"

namespace orvik::signin {
namespace {

// Unset and empty variables alike count as absent.
std::string_view env_value(const char* name) noexcept {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view{} : std::string_view{value};
}

std::filesystem::path temporary_directory() {
  // NOTE: an empty TMPDIR is taken as unset; used as it stands it would put the directory
  // under the current working directory, and shells started from different places would no
  // longer share one lock.
  const std::string_view tmpdir = env_value("TMPDIR");
  return tmpdir.empty() ? std::filesystem::path("/tmp") : std::filesystem::path(tmpdir);
}

std::string hex8(std::uint32_t value) {
  static constexpr std::string_view digits = "0123456789abcdef";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = digits[value & 0xF];
  return text;
}

// Where the directory is, and whether the user's own choice or private folder put it there.
struct LocatedDir {
  std::filesystem::path path;
  bool in_shared_folder;
};

LocatedDir locate_signin_dir() {
  if (const std::string_view chosen = env_value("ORVIK_SIGNIN_DIR"); !chosen.empty()) {
    return {std::filesystem::path(chosen), false};
  }
  const std::string_view runtime = env_value("XDG_RUNTIME_DIR");
  const std::filesystem::path base =
      runtime.empty() ? temporary_directory() : std::filesystem::path(runtime);
  std::string_view home = env_value("HOME");
  if (!fw::text::is_valid_utf8(home)) home = {};
  return {base / ("orvik-signin-" + hex8(home_hash(home))), runtime.empty()};
}

}  // namespace

std::uint32_t home_hash(std::string_view bytes) noexcept {
  // The low half of the 64-bit FNV-1a only depends on the low halves of its basis and prime.
  std::uint32_t hash = 0x84222325u;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 0x1b3u;
  }
  return hash;
}

std::filesystem::path signin_dir() { return locate_signin_dir().path; }

bool signin_dir_may_be_a_link(const std::filesystem::path& dir) {
  const LocatedDir located = locate_signin_dir();
  return !located.in_shared_folder && located.path == dir;
}

}  // namespace orvik::signin
