// The URL API beyond the test vectors: components, origins, set_query, percent_encode, and
// inputs of any bytes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "framework/url/url.h"

namespace {

using fw::url::EncodeSet;
using fw::url::Url;

struct HrefCase {
  std::string_view input;
  std::optional<std::string_view> href;  // nullopt: must fail
};

void expect_hrefs(std::initializer_list<HrefCase> cases) {
  for (const HrefCase& c : cases) {
    const auto url = Url::parse(c.input);
    if (c.href) {
      EXPECT_EQ(url ? url->href() : "<failure>", *c.href) << c.input;
    } else {
      EXPECT_FALSE(url.has_value()) << c.input << " gave " << url->href();
    }
  }
}

Url parsed(std::string_view input, std::string_view base = {}) {
  auto url = base.empty() ? Url::parse(input) : Url::parse(input, base);
  EXPECT_TRUE(url.has_value()) << input;
  return url ? *url : Url{};
}

TEST(UrlComponents, ReadsEveryPartOfAFullUrl) {
  const Url url = parsed("HTTPS://us%65r:p%40ss@App.Example:8443/a/./b/../c?q=1&r#frag");
  EXPECT_EQ(url.href(), "https://us%65r:p%40ss@app.example:8443/a/c?q=1&r#frag");
  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.username(), "us%65r");
  EXPECT_EQ(url.password(), "p%40ss");
  EXPECT_EQ(url.host(), std::optional<std::string_view>("app.example"));
  EXPECT_EQ(url.hostname(), "app.example");
  EXPECT_EQ(url.port(), std::optional<std::uint16_t>(8443));
  EXPECT_EQ(url.pathname(), "/a/c");
  EXPECT_EQ(url.query(), std::optional<std::string_view>("q=1&r"));
  EXPECT_EQ(url.fragment(), std::optional<std::string_view>("frag"));
  EXPECT_EQ(url.search(), "?q=1&r");
  EXPECT_EQ(url.hash(), "#frag");
  EXPECT_TRUE(url.is_special());
  EXPECT_FALSE(url.has_opaque_path());
}

TEST(UrlComponents, TellsNullFromEmpty) {
  const Url empty_parts = parsed("https://h/?#");
  EXPECT_EQ(empty_parts.query(), std::optional<std::string_view>(""));
  EXPECT_EQ(empty_parts.fragment(), std::optional<std::string_view>(""));
  EXPECT_EQ(empty_parts.search(), "");
  EXPECT_EQ(empty_parts.hash(), "");

  const Url no_parts = parsed("https://h/");
  EXPECT_EQ(no_parts.query(), std::nullopt);
  EXPECT_EQ(no_parts.fragment(), std::nullopt);

  const Url opaque = parsed("mailto:someone@example.org");
  EXPECT_EQ(opaque.host(), std::nullopt);
  EXPECT_EQ(opaque.hostname(), "");
  EXPECT_TRUE(opaque.has_opaque_path());
  EXPECT_EQ(opaque.pathname(), "someone@example.org");
  EXPECT_EQ(opaque.username(), "");

  const Url empty_host = parsed("file:///etc/hosts");
  EXPECT_EQ(empty_host.host(), std::optional<std::string_view>(""));
}

TEST(UrlComponents, DefaultPortIsNoPort) {
  EXPECT_EQ(parsed("https://h:443/").port(), std::nullopt);
  EXPECT_EQ(parsed("https://h:443/").href(), "https://h/");
  EXPECT_EQ(parsed("http://h:0080/").port(), std::nullopt);
  EXPECT_EQ(parsed("wss://h:80/").port(), std::optional<std::uint16_t>(80));
}

// A base whose path starts with an empty segment carries "/." in its serialization; resolving
// against it must neither lose the marker nor copy it into the path.
TEST(UrlComponents, ResolvesAgainstABaseWithAnEmptyFirstSegment) {
  const Url base = parsed("web+demo:/.//not-a-host/a");
  EXPECT_EQ(base.href(), "web+demo:/.//not-a-host/a");
  EXPECT_EQ(base.pathname(), "//not-a-host/a");
  EXPECT_EQ(parsed("b", base.href()).href(), "web+demo:/.//not-a-host/b");
  EXPECT_EQ(parsed("/x", base.href()).href(), "web+demo:/x");
  EXPECT_EQ(parsed("?q", base.href()).href(), "web+demo:/.//not-a-host/a?q");
}

TEST(UrlComponents, RelativeReferencesKeepTheBaseWhereTheyShould) {
  const std::string base = "https://user:pw@h:8080/d/e?bq#bf";
  struct Case {
    std::string_view input;
    std::string_view href;
  };
  for (const Case& c : {Case{"", "https://user:pw@h:8080/d/e?bq"},
                        Case{"#f", "https://user:pw@h:8080/d/e?bq#f"},
                        Case{"?q", "https://user:pw@h:8080/d/e?q"},
                        Case{"x", "https://user:pw@h:8080/d/x"},
                        Case{"../../..", "https://user:pw@h:8080/"},
                        Case{"/p", "https://user:pw@h:8080/p"},
                        Case{"//o/p", "https://o/p"},
                        Case{"\\\\o\\p", "https://o/p"}}) {
    EXPECT_EQ(parsed(c.input, base).href(), c.href) << c.input;
  }
}

TEST(UrlOrigin, SerializesTupleAndOpaqueOrigins) {
  struct Case {
    std::string_view input;
    std::string_view origin;
  };
  for (const Case& c : {Case{"https://User@App.Example:8443/p?q#f", "https://app.example:8443"},
                        Case{"https://app.example:443/", "https://app.example"},
                        Case{"http://[::1]:8080/", "http://[::1]:8080"},
                        Case{"ws://127.1/", "ws://127.0.0.1"},
                        Case{"ftp://h/", "ftp://h"},
                        Case{"file:///tmp/x", "null"},
                        Case{"data:text/plain,hi", "null"},
                        Case{"custom://host/", "null"},
                        Case{"blob:https://app.example:8443/uuid", "https://app.example:8443"},
                        Case{"blob:file:///tmp/x", "null"},
                        Case{"blob:ftp://h/x", "null"},
                        Case{"blob:not a url", "null"}}) {
    EXPECT_EQ(parsed(c.input).origin(), c.origin) << c.input;
  }
}

TEST(UrlSetQuery, ReplacesAddsAndRemovesTheQuery) {
  Url url = parsed("https://h/p?old#frag");
  url.set_query("a=1&b=2");
  EXPECT_EQ(url.href(), "https://h/p?a=1&b=2#frag");
  EXPECT_EQ(url.query(), std::optional<std::string_view>("a=1&b=2"));
  EXPECT_EQ(url.fragment(), std::optional<std::string_view>("frag"));
  EXPECT_EQ(url.pathname(), "/p");

  url.set_query(std::nullopt);
  EXPECT_EQ(url.href(), "https://h/p#frag");
  EXPECT_EQ(url.query(), std::nullopt);
  EXPECT_EQ(url.hash(), "#frag");

  url.set_query("");
  EXPECT_EQ(url.href(), "https://h/p?#frag");

  Url plain = parsed("https://h");
  plain.set_query("x");
  EXPECT_EQ(plain.href(), "https://h/?x");
  EXPECT_EQ(Url::parse(plain.href()).value(), plain);
}

TEST(UrlSetQuery, EncodesWithTheSetOfTheScheme) {
  Url special = parsed("https://h/");
  special.set_query("a b\"#<>'\t\n\xC3\xA9%41");
  // '#' cannot end the query here, tabs and newlines are dropped, '%' stays as it is.
  EXPECT_EQ(special.search(), "?a%20b%22%23%3C%3E%27%C3%A9%41");
  EXPECT_EQ(special.fragment(), std::nullopt);

  Url other = parsed("sc://h/");
  other.set_query("a'b");
  EXPECT_EQ(other.search(), "?a'b");

  Url opaque = parsed("sc:path#f");
  opaque.set_query("q");
  EXPECT_EQ(opaque.href(), "sc:path?q#f");
  EXPECT_EQ(opaque.pathname(), "path");
}

TEST(PercentEncode, EachSetEncodesItsOwnCharacters) {
  const std::string_view sample = " \"#<>`'?^{}/:;=@[\\]|$&+,!()~*-._%\x7F\xC3\xA9";
  struct Case {
    EncodeSet set;
    std::string_view expected;
  };
  for (const Case& c : {
           Case{EncodeSet::c0_control, " \"#<>`'?^{}/:;=@[\\]|$&+,!()~*-._%%7F%C3%A9"},
           Case{EncodeSet::fragment, "%20%22#%3C%3E%60'?^{}/:;=@[\\]|$&+,!()~*-._%%7F%C3%A9"},
           Case{EncodeSet::query, "%20%22%23%3C%3E`'?^{}/:;=@[\\]|$&+,!()~*-._%%7F%C3%A9"},
           Case{EncodeSet::special_query, "%20%22%23%3C%3E`%27?^{}/:;=@[\\]|$&+,!()~*-._%%7F%C3%A9"},
           Case{EncodeSet::path, "%20%22%23%3C%3E%60'%3F%5E%7B%7D/:;=@[\\]|$&+,!()~*-._%%7F%C3%A9"},
           Case{EncodeSet::userinfo,
                "%20%22%23%3C%3E%60'%3F%5E%7B%7D%2F%3A%3B%3D%40%5B%5C%5D%7C$&+,!()~*-._%%7F%C3%A9"},
           Case{EncodeSet::component,
                "%20%22%23%3C%3E%60'%3F%5E%7B%7D%2F%3A%3B%3D%40%5B%5C%5D%7C%24%26%2B%2C!()~*-._%25%7F%C3%A9"},
           Case{EncodeSet::application_x_www_form_urlencoded,
                "+%22%23%3C%3E%60%27%3F%5E%7B%7D%2F%3A%3B%3D%40%5B%5C%5D%7C%24%26%2B%2C%21%28%29%7E*-._%25%7F%C3%A9"},
       }) {
    EXPECT_EQ(fw::url::percent_encode(sample, c.set), c.expected) << static_cast<int>(c.set);
  }
}

TEST(PercentEncode, ReadsInvalidUtf8AsReplacementCharacters) {
  EXPECT_EQ(fw::url::percent_encode("a\xFF" "b\xE2\x82", EncodeSet::component),
            "a%EF%BF%BDb%EF%BF%BD");
  EXPECT_EQ(fw::url::percent_encode("\xED\xA0\x80", EncodeSet::component),
            "%EF%BF%BD%EF%BF%BD%EF%BF%BD");  // an encoded surrogate is three bad bytes
}

TEST(UrlParse, InvalidUtf8InTheInputIsReadAsReplacementCharacters) {
  EXPECT_EQ(parsed("https://h/\xFF?\xC3#\x80").href(), "https://h/%EF%BF%BD?%EF%BF%BD#%EF%BF%BD");
  EXPECT_FALSE(Url::parse("https://\xFF/").has_value());
  EXPECT_FALSE(Url::parse("https://%FF/").has_value());
}

// Inputs outside the test vectors where a fault once showed or older parsers differ.
TEST(UrlParse, HostsAndPathsBeyondTheVectors) {
  expect_hrefs({
      // A NUL in a non-ASCII host must fail, not cut the label short.
      HrefCase{"http://\xC3\xA9%00x/", std::nullopt},
      HrefCase{"https:%0008255\xC3\xA9./", std::nullopt},
      // Non-ASCII labels may hold ASCII that host names would not.
      HrefCase{"http://\xC3\xA9~/", "http://xn--~-9fa/"},
      HrefCase{"http://a~\xC3\xA9.example/", "http://xn--a~-cja.example/"},
      // An "xn--" label must be the encoding of a valid label.
      HrefCase{"http://xn--ida.example/", "http://xn--ida.example/"},
      HrefCase{"http://XN--IDA/", "http://xn--ida/"},
      HrefCase{"http://xn--ida-/", std::nullopt},
      HrefCase{"http://xn--/", std::nullopt},
      // ".." at the end of a non-special path leaves an empty segment.
      HrefCase{"sc:/a/..", "sc:/"},
      HrefCase{"sc://h/a/%2e%2E", "sc://h/"},
      // A space that ends an opaque path before '?' or '#' is kept visible.
      HrefCase{"sc:a ?q", "sc:a%20?q"},
      HrefCase{"sc:a b#f", "sc:a b#f"},
  });
}

// Domains go through UTS #46 as the URL Standard configures it, and the input is decoded before
// tabs and newlines are dropped.
TEST(UrlParse, DomainsByUts46AndInputDecodedFirst) {
  const std::string long_label_input = "http://" + std::string(62, 'a') + "\xC3\xA9/";
  const std::string long_label_href = "http://xn--" + std::string(62, 'a') + "-1pf/";
  // Short labels that grow more than twice over as A-labels.
  std::string many_labels_input = "http://";
  std::string many_labels_href = "http://";
  for (int i = 0; i < 20; ++i) {
    many_labels_input += "\xC3\xA9.";
    many_labels_href += "xn--9ca.";
  }
  many_labels_input += "/";
  many_labels_href += "/";
  expect_hrefs({
      HrefCase{"https://%e2%98%83", "https://xn--n3h/"},
      HrefCase{"http://\xC2\xBD/", "http://xn--12-c6t/"},
      HrefCase{"ws://-\xE2\x80\x8B/", "ws://-/"},
      // An A-label beyond 63 octets: DNS lengths are not checked.
      HrefCase{long_label_input, long_label_href},
      HrefCase{many_labels_input, many_labels_href},
      // A label that spells "xn--" only after mapping is validated as one.
      HrefCase{"http://\xC2\xADxn--1ug/", std::nullopt},
      HrefCase{"http://\xC2\xADxn--ab-j1t/", std::nullopt},
      HrefCase{"http://x\xC2\xADn--n3h/", "http://xn--n3h/"},
      HrefCase{"http://\xEF\xBD\x98\xEF\xBD\x8E--n3h/", "http://xn--n3h/"},
      // A tab must not join the halves of a broken UTF-8 sequence.
      HrefCase{"a:\xC3\t\xA9", "a:%EF%BF%BD%EF%BF%BD"},
      HrefCase{"http://a\xE3\x80\t\x82" "b/", std::nullopt},
  });
}

TEST(UrlParse, FailsWithoutAnExceptionOnBadInput) {
  for (std::string_view input : {"", "   ", "no scheme", "http://", "https://exa mple/", "http://[::1/",
                                 "http://1.2.3.4.5/", "http://h:65536/", "http://u@/", "//h/"}) {
    EXPECT_FALSE(Url::parse(input).has_value()) << input;
  }
  EXPECT_FALSE(Url::parse("x", "not a base").has_value());
}

// Random byte strings, many of them near valid URLs: parsing must never crash, and whatever
// parses must serialize to a form that parses back to itself.
TEST(UrlParse, AnyBytesParseOrFailAndSerializationsAreStable) {
  std::mt19937 random(20240531);
  const std::string_view fragments[] = {"http:", "https://", "file:", "sc:", "//", "/", "\\", "..", ".",
                                     "%2e", "%", "@", ":", "?", "#", "[", "]", "::", "1", "0x",
                                     "a", "Z", " ", "\t", "\xC3\xA9", "\xFF", "\x80", "xn--", "|",
                                     "C:", "localhost", "%00", "\x01", "~"};
  const Url base = parsed("https://user:pw@base.example:81/dir/file?q#f");
  for (int round = 0; round < 20000; ++round) {
    std::string input;
    const int parts = static_cast<int>(random() % 12);
    for (int i = 0; i < parts; ++i) {
      if (random() % 4 == 0) {
        input.push_back(static_cast<char>(random() % 256));
      } else {
        input += fragments[random() % std::size(fragments)];
      }
    }
    for (const Url* b : {static_cast<const Url*>(nullptr), &base}) {
      const auto url = Url::parse(input, b);
      if (!url) continue;
      const auto again = Url::parse(url->href());
      ASSERT_TRUE(again.has_value()) << "input " << input << " gave " << url->href();
      EXPECT_EQ(again->href(), url->href()) << "input " << input;
      EXPECT_EQ(again->pathname(), url->pathname()) << "input " << input;
      EXPECT_EQ(again->origin(), url->origin()) << "input " << input;
    }
  }
}

}  // namespace
