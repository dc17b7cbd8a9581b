/*
 * Loads URL test vectors from JSON and compares what the parser makes of each with the expected
 * fields. Loading keeps the whole JSON object with each case, and checking later looks up the
 * expected parts there. Problems with the file come back through an error string, while mismatches
 * come back as lines of text, so an empty list means a pass.
 */
#include "url_cases.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "framework/url/url.h"

namespace url_check {

std::vector<UrlCase> load_cases(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return {};
  }
  // With exceptions off, a syntax error yields a discarded value, which the next check turns into
  // an error message.
  const nlohmann::json doc = nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_array()) {
    error = path + " is not a JSON array";
    return {};
  }
  std::vector<UrlCase> cases;
  for (const auto& item : doc) {
    // Comments in these files are plain strings between the case objects.
    if (!item.is_object()) continue;
    UrlCase c;
    c.input = item.value("input", "");
    if (item.contains("base") && item["base"].is_string()) c.base = item["base"].get<std::string>();
    c.failure = item.value("failure", false);
    c.expected = item;
    cases.push_back(std::move(c));
  }
  return cases;
}

namespace {

// JSON string syntax, so that control characters and non-ASCII text print readably.
std::string as_json_text(std::string_view s) {
  // No indentation, ASCII-only escapes, and replacement of invalid UTF-8, which would otherwise
  // make dump throw.
  return nlohmann::json(std::string(s)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// A key the case doesn't list is not checked, so a vector without "origin" can't fail on it. A
// listed key must hold a string, or get throws.
void compare(std::vector<std::string>& diffs, const nlohmann::json& expected, const char* key,
             std::string_view actual) {
  if (!expected.contains(key)) return;
  const std::string want = expected[key].get<std::string>();
  if (want != actual) diffs.push_back(std::string(key) + ": got " + as_json_text(actual) + ", want " + as_json_text(want));
}

}  // namespace

std::vector<std::string> check_case(const UrlCase& c) {
  std::vector<std::string> diffs;
  std::optional<fw::url::Url> base;
  if (c.base) {
    auto parsed_base = fw::url::Url::parse(*c.base);
    if (!parsed_base) {
      // A base that can't be parsed satisfies a case that expects failure, and is a difference in
      // any other.
      if (!c.failure) diffs.push_back("base does not parse");
      return diffs;
    }
    base = std::move(*parsed_base);
  }
  const auto url = fw::url::Url::parse(c.input, base ? &*base : nullptr);
  if (c.failure) {
    if (url) diffs.push_back("parsed as " + as_json_text(url->href()) + ", want failure");
    return diffs;
  }
  if (!url) {
    diffs.push_back("failed, want " + as_json_text(c.expected.value("href", "")));
    return diffs;
  }
  // The expected "host" includes the port and "hostname" doesn't: port 8080 on example.com gives
  // "example.com:8080", "example.com" and "8080". Without a port, "port" is empty and both hosts
  // are equal.
  const std::string port = url->port() ? std::to_string(*url->port()) : std::string();
  const std::string host_with_port =
      std::string(url->hostname()) + (url->port() ? ":" + port : std::string());
  compare(diffs, c.expected, "href", url->href());
  compare(diffs, c.expected, "origin", url->origin());
  // The vectors write the protocol with its colon, "https:", so it is added to the scheme here.
  compare(diffs, c.expected, "protocol", std::string(url->scheme()) + ":");
  compare(diffs, c.expected, "username", url->username());
  compare(diffs, c.expected, "password", url->password());
  compare(diffs, c.expected, "host", host_with_port);
  compare(diffs, c.expected, "hostname", url->hostname());
  compare(diffs, c.expected, "port", port);
  compare(diffs, c.expected, "pathname", url->pathname());
  compare(diffs, c.expected, "search", url->search());
  compare(diffs, c.expected, "hash", url->hash());
  return diffs;
}

std::string describe(const UrlCase& c) {
  std::string text = as_json_text(c.input);
  if (c.base) text += " against " + as_json_text(*c.base);
  return text;
}

}  // namespace url_check
