#include <gtest/gtest.h>

#include "bare_js_context.h"
#include "channel_request.h"
#include "framework/embedded_js.h"
#include "page_api_script.h"

namespace fw::detail {
namespace {

TEST(PageApiScript, CarriesTheKeyAsALiteralAndTheCoreBeforeTheModules) {
  const std::string key(64, 'a');
  const std::string script = page_api_script(key);
  EXPECT_EQ(script.find(kKeyPlaceholder), std::string::npos);
  const auto literal = script.find("\"" + key + "\"");
  ASSERT_NE(literal, std::string::npos);
  // Only the core holds the key, once.
  EXPECT_EQ(script.find(key, literal + key.size() + 2), std::string::npos);
  // A reverse search from position 0 can match only at the start, so this means "begins with". It
  // holds as long as the key's placeholder lies beyond the core's first 40 characters.
  EXPECT_EQ(script.rfind(std::string(embedded::page_api_core_js.substr(0, 40)), 0), 0u);
  EXPECT_NE(script.find(std::string(embedded::page_api_modules_js.substr(0, 40))), std::string::npos);
  // A failed search returns the largest value and would pass this comparison too; the check before
  // it rules that out.
  EXPECT_GT(script.find(std::string(embedded::page_api_modules_js.substr(0, 40))), literal);
}

const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The page API in a bare JavaScript context, with a channel that keeps the texts it is sent.
class PageApiRequestText : public ::testing::Test {
 protected:
  void SetUp() override {
    // The channel exists before the script runs, so the script finds it whenever it looks. The
    // promise never settles, so nothing that waits for an answer runs.
    evaluate(
        "var window = this; var posted = [];"
        "window.webkit = {messageHandlers: {fwipc: {postMessage(text) {"
        "  posted.push(text); return new Promise(function () {}); }}}};");
    evaluate(page_api_script(kKey));
    ASSERT_EQ(evaluate("typeof __NATIVE__.core.invoke"), "function");
  }

  std::string evaluate(const std::string& code) { return js_.text(code); }

  // The text the last invoke posted.
  std::string last_posted() { return evaluate("posted[posted.length - 1]"); }

  // Each test gets a new fixture and so a new context: prototypes changed by one test do not reach
  // the next.
  test_support::BareJsContext js_;
};

TEST_F(PageApiRequestText, LeadsWithTheKeyThenTheRequestAsJson) {
  evaluate(R"(__NATIVE__.core.invoke("plugin:window|title", {a: [1, "\u00e9"]}))");
  const std::string text = last_posted();
  ASSERT_TRUE(check_key_prefix(text, kKey).has_value()) << text;
  // The parser takes the body without the key, so the key's length is cut off first. The view
  // points into `text`, which outlives it.
  const auto request = parse_channel_request(std::string_view(text).substr(kKey.size()));
  ASSERT_TRUE(request.has_value()) << request.error();
  EXPECT_EQ(request->cmd, "plugin:window|title");
  EXPECT_EQ(dump_json(request->args), R"({"a":[1,"é"]})");
}

struct Call {
  const char* name;
  const char* invoke;
  const char* body;  // what follows the key
};

// The base is already a test fixture, so the parameter comes from the interface class and not from
// TestWithParam, which would bring in a second Test base.
class PageApiBody : public PageApiRequestText, public ::testing::WithParamInterface<Call> {};

// A value without a JSON form is left out, as a property would be; the native side refuses it.
TEST_P(PageApiBody, WritesTheFieldsThatHaveAJsonForm) {
  evaluate(GetParam().invoke);
  const std::string text = last_posted();
  ASSERT_TRUE(text.starts_with(kKey)) << text;
  EXPECT_EQ(text.substr(kKey.size()), GetParam().body);
}

// Missing arguments become an empty object, while a function as arguments leaves the field out. An
// array is passed on as it is, and the native parser then refuses it because `args` must be an
// object.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageApiBody,
    ::testing::Values(Call{"NoArgs", R"(__NATIVE__.core.invoke("c"))", R"({"cmd":"c","args":{}})"},
                      Call{"NoCommand", R"(__NATIVE__.core.invoke(undefined, {x: 1}))", R"({"args":{"x":1}})"},
                      Call{"ArgsWithoutJson", R"(__NATIVE__.core.invoke("c", function () {}))", R"({"cmd":"c"})"},
                      Call{"Neither", R"(__NATIVE__.core.invoke(undefined, function () {}))", "{}"},
                      Call{"ArgsNotAnObject", R"(__NATIVE__.core.invoke("c", [1]))", R"({"cmd":"c","args":[1]})"}),
    [](const ::testing::TestParamInfo<Call>& info) { return std::string(info.param.name); });

// Hooks a page can set before it calls: none of them is handed the key or a text holding it.
TEST_F(PageApiRequestText, PageHooksNeverSeeTheKey) {
  evaluate(
      "var seen = [];"
      "function keep(x) { try { seen.push(String(x)); } catch (e) {} }"
      "Object.defineProperty(Object.prototype, 'toJSON', {configurable: true, value() {"
      "  for (const k of Object.keys(this)) keep(this[k]); return this; }});"
      "for (const name of ['concat', 'slice', 'substring', 'replace', 'toString', 'valueOf']) {"
      "  const original = String.prototype[name];"
      "  String.prototype[name] = function () { keep(this); return original.apply(this, arguments); };"
      "}"
      "const call = Function.prototype.call;"
      "Function.prototype.call = function (self, ...rest) { keep(self); for (const a of rest) keep(a);"
      "  return call.apply(this, [self, ...rest]); };"
      "__NATIVE__.core.invoke('c', {nested: {deep: [1]}});"
      "Function.prototype.call = call;");
  EXPECT_TRUE(last_posted().starts_with(kKey));
  // indexOf is not among the replaced methods, so this search adds nothing to `seen`.
  EXPECT_EQ(evaluate("String(seen.some(function (t) { return t.indexOf('" + kKey + "') >= 0; }))"), "false");
  EXPECT_NE(evaluate("String(seen.length)"), "0");  // the hooks did run
}

}  // namespace
}  // namespace fw::detail
