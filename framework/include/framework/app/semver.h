// A semantic version: major.minor.patch[-pre][+build].
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre;    // dot-separated pre-release identifiers
  std::vector<std::string> build;  // dot-separated build metadata

  // Parses the text form; errors are short texts naming what is wrong.
  [[nodiscard]] static std::expected<SemVer, std::string> parse(std::string_view text);
  [[nodiscard]] std::string to_string() const;

  friend bool operator==(const SemVer&, const SemVer&) = default;
};

}  // namespace fw
