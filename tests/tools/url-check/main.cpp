// url-check FILE.json [--known-failure INPUT]...: runs a file of web-platform URL test vectors
// against the parser, prints each failing case, then "N passed, N failed" as the last line.
// Exit status 0 when every failing case is one of the known failures given.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "url_cases.h"

int main(int argc, char** argv) {
  const char* file = nullptr;
  std::set<std::string> known_failures;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--known-failure") == 0 && i + 1 < argc) {
      known_failures.insert(argv[++i]);
    } else if (file == nullptr) {
      file = argv[i];
    } else {
      file = nullptr;
      break;
    }
  }
  if (file == nullptr) {
    std::fprintf(stderr, "usage: url-check FILE.json [--known-failure INPUT]...\n");
    return 2;
  }
  std::string error;
  const auto cases = url_check::load_cases(file, error);
  if (!error.empty()) {
    std::fprintf(stderr, "url-check: %s\n", error.c_str());
    return 2;
  }
  int passed = 0;
  int failed = 0;
  int unexpected = 0;
  for (const auto& c : cases) {
    const auto diffs = url_check::check_case(c);
    if (diffs.empty()) {
      ++passed;
      continue;
    }
    ++failed;
    const bool known = known_failures.contains(c.input);
    if (!known) ++unexpected;
    std::printf("FAIL%s %s\n", known ? " (known)" : "", url_check::describe(c).c_str());
    for (const auto& d : diffs) std::printf("  %s\n", d.c_str());
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return unexpected == 0 ? 0 : 1;
}
