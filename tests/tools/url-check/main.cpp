// url-check FILE.json: runs a file of web-platform URL test vectors against the parser and
// prints each failing case, then "N passed, N failed". Exit status 0 only when all pass.
#include <cstdio>
#include <string>

#include "url_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: url-check FILE.json\n");
    return 2;
  }
  std::string error;
  const auto cases = url_check::load_cases(argv[1], error);
  if (!error.empty()) {
    std::fprintf(stderr, "url-check: %s\n", error.c_str());
    return 2;
  }
  int passed = 0;
  int failed = 0;
  for (const auto& c : cases) {
    const auto diffs = url_check::check_case(c);
    if (diffs.empty()) {
      ++passed;
      continue;
    }
    ++failed;
    std::printf("FAIL %s\n", url_check::describe(c).c_str());
    for (const auto& d : diffs) std::printf("  %s\n", d.c_str());
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
