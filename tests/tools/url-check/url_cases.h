// Cases of the web-platform URL test vector format, and checking one against the parser.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace url_check {

struct UrlCase {
  std::string input;
  std::optional<std::string> base;
  bool failure = false;
  nlohmann::json expected;  // the whole case object
};

// Reads every case of a test vector file; comments are skipped. Empty on a read or syntax error,
// with the reason in `error`.
[[nodiscard]] std::vector<UrlCase> load_cases(const std::string& path, std::string& error);

// Runs one case; returns the differences found (empty when the case passes).
[[nodiscard]] std::vector<std::string> check_case(const UrlCase& c);

// A printable form of a case's input, for names and messages.
[[nodiscard]] std::string describe(const UrlCase& c);

}  // namespace url_check
