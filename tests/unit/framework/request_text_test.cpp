#include <gtest/gtest.h>
#include <glib.h>

#include <optional>

#include "bare_js_context.h"
#include "framework/app/page_api.h"
#include "request_text.h"
#include "slice_reader.h"

namespace fw::detail {
namespace {

using test_support::BareJsContext;

// Every fifth code unit starts a pair of surrogates; a slice of 2^n units ends on each residue
// of 5 in turn, so some slice ends between the two halves of a pair unless the reader moves it.
constexpr const char* kMixed = "'a\\u00e9\\u4e2d\\ud83d\\ude00'";

TEST(RequestText, RefusesWhatIsNoStringOrTooLongToBeARequest) {
  BareJsContext js;
  auto number = RequestText::open(js.value("42").get());
  ASSERT_FALSE(number.has_value());
  EXPECT_EQ(number.error(), "invalid request: expected a string");
  // A rope: as long as that without taking the memory.
  const std::string too_long = "'x'.repeat(" + std::to_string(page_api::kMaxRequestBytes + 1) + ")";
  auto text = RequestText::open(js.value(too_long).get());
  ASSERT_FALSE(text.has_value());
  EXPECT_EQ(text.error(), "invalid request: too large");
  auto longest = RequestText::open(js.value("'x'.repeat(" + std::to_string(page_api::kMaxRequestBytes) + ")").get());
  EXPECT_TRUE(longest.has_value());
}

TEST(RequestText, SlicesAreUtf8OfCodeUnits) {
  BareJsContext js;
  auto text = RequestText::open(js.value(std::string(kMixed) + ".repeat(2)").get());
  ASSERT_TRUE(text.has_value()) << text.error();
  EXPECT_EQ(text->length(), 10u);
  EXPECT_EQ(text->slice(0, 10), "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80" "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80");
  EXPECT_EQ(text->slice(1, 3), "\xc3\xa9\xe4\xb8\xad");
  EXPECT_EQ(text->slice(3, 5), "\xf0\x9f\x98\x80");
  EXPECT_EQ(text->slice(0, 64), text->slice(0, 10));  // the end is clamped
}

TEST(RequestText, ASliceNeverEndsInsideASurrogatePair) {
  BareJsContext js;
  auto text = RequestText::open(js.value(std::string(kMixed) + ".repeat(2)").get());
  ASSERT_TRUE(text.has_value());
  const std::size_t ends[][2] = {{1, 1}, {3, 3}, {4, 3}, {5, 5}, {9, 8}, {10, 10}, {11, 10}};
  for (const auto& [wanted, end] : ends) EXPECT_EQ(text->slice_end(wanted), end) << wanted;
}

// Runs the default main context until a reader has answered.
std::optional<std::expected<std::string, std::string>> read_all(RequestText text, std::size_t from,
                                                                 std::size_t max_bytes) {
  std::optional<std::expected<std::string, std::string>> outcome;
  SliceReader reader;
  reader.read(std::move(text), from, max_bytes, [&outcome](auto read) { outcome = std::move(read); });
  for (int turn = 0; !outcome && turn < 100000; ++turn) g_main_context_iteration(nullptr, TRUE);
  return outcome;
}

TEST(SliceReader, ReadsALongTextAsTheWholeConversionWould) {
  BareJsContext js;
  // A key's length of ASCII first, as in a request.
  const std::string code = "'" + std::string(page_api::kInvokeKeyLength, '0') + "' + " + kMixed +
                           ".repeat(" + std::to_string(3 * kSliceUnits / 5 + 7) + ")";
  const std::string whole = js.text(code);
  for (const std::size_t from : {std::size_t{0}, page_api::kInvokeKeyLength}) {
    auto text = RequestText::open(js.value(code).get());
    ASSERT_TRUE(text.has_value());
    const std::string head = *text->slice(0, from);
    auto read = read_all(std::move(*text), from, page_api::kMaxRequestBytes);
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(read->has_value()) << read->error();
    EXPECT_TRUE(head + **read == whole) << "from " << from;  // not printed: megabytes
  }
}

TEST(SliceReader, RefusesATextWhoseUtf8PassesTheLimit) {
  BareJsContext js;
  // 1000 units of three bytes each, across two slices.
  const std::string code = "'\\u4e2d'.repeat(" + std::to_string(kSliceUnits + 1000) + ")";
  const std::size_t bytes = 3 * (kSliceUnits + 1000);
  auto at_limit = read_all(*RequestText::open(js.value(code).get()), 0, bytes);
  ASSERT_TRUE(at_limit.has_value());
  ASSERT_TRUE(at_limit->has_value()) << at_limit->error();
  EXPECT_EQ((*at_limit)->size(), bytes);
  auto over = read_all(*RequestText::open(js.value(code).get()), 0, bytes - 1);
  ASSERT_TRUE(over.has_value());
  ASSERT_FALSE(over->has_value());
  EXPECT_EQ(over->error(), "invalid request: too large");
}

// However many long texts wait, a turn of the loop converts one slice: a page that sends many
// at once must not make one turn as long as all of them.
TEST(SliceReader, ReadsOneSliceATurnHoweverManyTextsWait) {
  BareJsContext js;
  constexpr int kTexts = 8;
  int read = 0;
  SliceReader reader;
  for (int i = 0; i < kTexts; ++i) {
    auto text = RequestText::open(js.value("'x'.repeat(" + std::to_string(kSliceUnits) + ")").get());
    ASSERT_TRUE(text.has_value());
    reader.read(std::move(*text), 0, page_api::kMaxRequestBytes, [&read](auto) { ++read; });
  }
  for (int turn = 1; turn <= kTexts; ++turn) {
    g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(read, turn);
  }
}

}  // namespace
}  // namespace fw::detail
