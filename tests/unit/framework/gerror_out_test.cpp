/*
 * Checks that a GLib error slot wrapped in an object keeps its error when tested and is emptied
 * when handed out again.
 */
#include "framework/glib/gerror_out.h"

#include <gtest/gtest.h>

namespace fw::glib {
namespace {

GQuark test_domain() { return g_quark_from_static_string("gerror-out-test"); }

bool fail_with(const char* message, GError** error) {
  g_set_error_literal(error, test_domain(), 7, message);
  return false;
}

TEST(GErrorOut, TestingAMutableErrorKeepsIt) {
  GErrorOut error;
  ASSERT_FALSE(fail_with("the store is locked", error));
  if (!error) FAIL() << "the error was lost";
  EXPECT_TRUE(error.matches(test_domain(), 7));
  EXPECT_EQ(error.message(), "the store is locked");
}

TEST(GErrorOut, ReuseClearsTheEarlierError) {
  GErrorOut error;
  ASSERT_FALSE(fail_with("first", error));
  EXPECT_TRUE(g_file_test("/", G_FILE_TEST_IS_DIR));
  // GLib expects the slot to be null before a call that may fail, so asking for it must already
  // drop "first"; the test then sees no error and the fallback text.
  GError** slot = error.out();
  EXPECT_EQ(*slot, nullptr);
  EXPECT_FALSE(error);
  EXPECT_EQ(error.message("none"), "none");
}

}  // namespace
}  // namespace fw::glib
