// Text written into page script: the exact literal, and what the page's script engine reads
// back from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "main/js_string_literal.h"

namespace orvik::shell {
namespace {

struct QuoteCase {
  std::string text;
  std::string literal;
};

const QuoteCase quote_cases[] = {
    {"", R"("")"},
    {"https://127.0.0.1/app/lumeno?standalone=1&sv=1.0.0.3",
     R"("https://127.0.0.1/app/lumeno?standalone=1&sv=1.0.0.3")"},
    {R"(a"b\c)", R"("a\"b\\c")"},
    {"it's", R"("it's")"},
    {"\t\r\n", R"("\t\r\n")"},
    {std::string("a\0b", 3), R"("a\0b")"},
    {std::string("\0" "1", 2), R"("\u{0}1")"},
    {std::string("\0", 1), R"("\0")"},
    {"\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
    {"\xc2\x85", R"("\u{85}")"},                       // NEL, a control
    {"\xc2\xa0", R"("\u{a0}")"},                       // no-break space
    {"\xe2\x80\xa8\xe2\x80\xa9", R"("\u{2028}\u{2029}")"},
    {"\xe2\x80\x8b\xe2\x80\x8d", R"("\u{200b}\u{200d}")"},  // format characters
    {"\xee\x80\x80", R"("\u{e000}")"},                 // private use
    {"e\xcc\x81", R"("e\u{301}")"},                    // combining acute
    {"\xd9\x84\xd9\x88\xd9\x85\xd9\x86\xd9\x88", "\"\xd9\x84\xd9\x88\xd9\x85\xd9\x86\xd9\x88\""},
    {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},      // printable outside the BMP
    {"</script><!--", R"("</script><!--")"},
    {"a b", R"("a b")"},
    {"\xff", "\"\xef\xbf\xbd\""},                        // not UTF-8: U+FFFD
    {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},  // an encoded surrogate
};

TEST(QuoteJsString, WritesTheExpectedLiteral) {
  for (const auto& c : quote_cases) {
    EXPECT_EQ(quote_js_string(c.text), c.literal);
  }
}

std::string hex_of(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
    out += pair;
  }
  return out;
}

// Every literal, evaluated as strict-mode script by node, gives back the text (its bytes that
// are not UTF-8 as U+FFFD).
TEST(QuoteJsString, EvaluatesToTheOriginalTextInJavaScript) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  std::vector<std::string> texts;
  for (const auto& c : quote_cases) texts.push_back(c.text);
  std::string all_bytes;
  for (int b = 1; b < 0x80; ++b) all_bytes.push_back(static_cast<char>(b));
  texts.push_back(all_bytes);
  texts.push_back(std::string("\0" "0\0" "9\0\0", 7));
  texts.push_back("\xd9\x8b\xd9\x8c\xe2\x80\x8c x \xef\xb8\x8f \xf3\xa0\x80\x81");

  std::string script = "\"use strict\";\nconst cases = [\n";
  for (const auto& text : texts) {
    script += "  [" + quote_js_string(text) + ", \"" + hex_of(text) + "\"],\n";
  }
  script += R"(];
let failed = 0;
for (const [value, hex] of cases) {
  const expected = Buffer.from(hex, "hex").toString("utf8");
  if (value !== expected) { failed++; console.error("mismatch for", JSON.stringify(expected), JSON.stringify(value)); }
}
process.exit(failed ? 1 : 0);
)";
  const auto path = std::filesystem::temp_directory_path() /
                    ("orvik-quote-" + std::to_string(::getpid()) + ".js");
  std::ofstream(path) << script;
  const int status = std::system(("node " + path.string()).c_str());
  std::filesystem::remove(path);
  EXPECT_EQ(status, 0) << script;
}

}  // namespace
}  // namespace orvik::shell
