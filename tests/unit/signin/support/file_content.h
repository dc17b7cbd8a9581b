// What a test reads back from the files it made: content and permission bits.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orvik::signin::test {

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

inline std::filesystem::perms mode_of(const std::filesystem::path& path) {
  return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

}  // namespace orvik::signin::test
