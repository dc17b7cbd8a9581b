// Tokens and tickets are secrets even in tests: assertions compare them without printing.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "shared_record.h"

namespace orvik::signin {

// gtest prints a record without its refresh token.
inline void PrintTo(const SharedRecord& record, std::ostream* out) {
  *out << "SharedRecord{v=" << int{record.v} << ", user_id=" << record.user_id
       << ", refresh_token=<" << record.refresh_token.size() << " bytes>, updated_at="
       << record.updated_at << "}";
}

}  // namespace orvik::signin

namespace orvik::signin::test {

// Success when equal; otherwise says where they differ, never what they hold.
inline testing::AssertionResult same_secret(std::string_view actual, std::string_view expected) {
  if (actual == expected) return testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return testing::AssertionFailure() << "secret texts differ (lengths " << actual.size() << " and "
                                     << expected.size() << ", first difference at byte " << at
                                     << ")";
}

}  // namespace orvik::signin::test
