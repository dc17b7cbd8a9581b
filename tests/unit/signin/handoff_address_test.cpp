// The session hand-off address: its encoding and the return path, which must never leave the
// server's own site.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "net/signin_base_url.h"
#include "orvik/settings.h"
#include "url/percent_encode_component.h"
#include "url/sanitize_next_path.h"
#include "url/session_handoff_url.h"

namespace orvik::signin {
namespace {

// Feeds tables of input and expected output to sanitize_next_path and percent_encode_component,
// then checks the address that session_handoff_url builds. The tables pin each step by itself; the
// last test pins the query they end up in, with the ticket first and the path as the value of
// next. The paths given to session_handoff_url here already begin with a single slash, so cutting
// an address down to its path is tested in the first table alone.
struct PathCase {
  std::string requested;
  std::string path;
};

// Printable ASCII as it is, every other byte as \xNN, so that test names stay on one line.
std::string escaped(std::string_view text) {
  static constexpr std::string_view hex = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // Through unsigned char, since a plain char may be signed: 0xC3 would then be negative, and so
    // would the index taken from its upper half.
    const auto byte = static_cast<unsigned char>(c);
    // A space is escaped too, as 0x20 itself is left out, and so is the backslash, which would
    // otherwise look like the start of an escape: "a b" gives a\x20b.
    if (byte > 0x20 && byte < 0x7F && c != '\\') {
      out.push_back(c);
    } else {
      out.append("\\x").push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xF]);
    }
  }
  return out.empty() ? "(empty)" : out;
}

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// PathCase.
void PrintTo(const PathCase& path_case, std::ostream* out) { *out << escaped(path_case.requested); }

class SanitizeNextPath : public testing::TestWithParam<PathCase> {};

TEST_P(SanitizeNextPath, KeepsOnlyAPathOfTheOwnSite) {
  EXPECT_EQ(sanitize_next_path(GetParam().requested), GetParam().path)
      << "requested: " << GetParam().requested;
}

// Without a scheme, whatever stands before the first slash counts as a host and goes: app/lumeno
// gives /lumeno, and plain gives just /. Only the leading run of slashes is folded into one, so
// /a//b stays whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizeNextPath,
    testing::Values(
        PathCase{"https://h/app/lumeno?standalone=1&sv=1.0.0.3", "/app/lumeno?standalone=1&sv=1.0.0.3"},
        PathCase{"/app/lumeno", "/app/lumeno"}, PathCase{" \t/app/lumeno\n ", "/app/lumeno"},
        PathCase{"app/lumeno", "/lumeno"}, PathCase{"?tab=2", "/?tab=2"}, PathCase{"#top", "/#top"},
        PathCase{"h?x=1", "/?x=1"}, PathCase{"https://h", "/"}, PathCase{"https://h#frag", "/#frag"},
        PathCase{"//h/path", "/h/path"}, PathCase{"///a", "/a"}, PathCase{"https:////x", "/x"},
        PathCase{"a://b://c/d", "/c/d"}, PathCase{"/a//b", "/a//b"}, PathCase{"plain", "/"},
        PathCase{"", "/"}, PathCase{" \u3000 ", "/"}, PathCase{"https://evil.example/x?y#z", "/x?y#z"},
        PathCase{"junk https://evil.example/x", "/x"}, PathCase{"////", "/"},
        // Browsers read "\" as "/" and drop tabs and line breaks in special addresses, so these
        // would start a second slash there.
        PathCase{"/\\evil.example/x", "/evil.example/x"},
        PathCase{"https://h/\\evil.example", "/evil.example"},
        PathCase{"/\t/evil.example", "/evil.example"}, PathCase{"/a\\b", "/a\\b"}));

struct EncodeCase {
  std::string text;
  std::string encoded;
};

void PrintTo(const EncodeCase& encode_case, std::ostream* out) { *out << escaped(encode_case.text); }

class PercentEncodeComponent : public testing::TestWithParam<EncodeCase> {};

TEST_P(PercentEncodeComponent, EncodesAllButUnreservedBytesInUpperCase) {
  EXPECT_EQ(percent_encode_component(GetParam().text), GetParam().encoded);
}

// Encoding goes byte by byte, so \xFF, which is no valid UTF-8, still becomes %FF. A space is %20,
// never a plus sign, and a line feed keeps its leading zero as %0A.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentEncodeComponent,
    testing::Values(EncodeCase{"/app/lumeno?standalone=1&sv=1.0.0.3",
                               "%2Fapp%2Flumeno%3Fstandalone%3D1%26sv%3D1.0.0.3"},
                    EncodeCase{"a b", "a%20b"}, EncodeCase{"A-z_0.9~", "A-z_0.9~"},
                    EncodeCase{"+ and *", "%2B%20and%20%2A"}, EncodeCase{"\xC3\xA9", "%C3%A9"},
                    EncodeCase{"%#\n\xFF", "%25%23%0A%FF"}, EncodeCase{"", ""}));

TEST(SigninBaseUrl, IsHttpsOnTheApplicationHostWithoutSlash) {
  EXPECT_EQ(SIGNIN_BASE_URL, "https://" + std::string(settings::app_host));
}

TEST(SessionHandoffUrl, CarriesTheTicketThenTheReturnPathEncoded) {
  // The & inside the path has to become %26, or it would end the value of next and turn sv into a
  // parameter of the hand-off address itself.
  EXPECT_EQ(session_handoff_url("tk/1+2=", "/app/lumeno?standalone=1&sv=1.0.0.3"),
            std::string(SIGNIN_BASE_URL) +
                "/api/sso/session?ticket=tk%2F1%2B2%3D&next=%2Fapp%2Flumeno%3Fstandalone%3D1%26sv%3D1.0.0.3");
  // A third argument takes the place of SIGNIN_BASE_URL.
  EXPECT_EQ(session_handoff_url("Ab-_.~09", "/", "https://127.0.0.1:8443"),
            "https://127.0.0.1:8443/api/sso/session?ticket=Ab-_.~09&next=%2F");
}

}  // namespace
}  // namespace orvik::signin
