// Table cases print as their name only: gtest would otherwise dump their bytes, tokens
// included, into test names and failure messages. Pull it into a test file's namespace with
// `using test::PrintTo;`.
#pragma once

#include <ostream>

namespace orvik::signin::test {

template <typename Case>
  requires requires(const Case& c, std::ostream& out) { out << c.name; }
void PrintTo(const Case& table_case, std::ostream* out) {
  *out << table_case.name;
}

}  // namespace orvik::signin::test
