// The blocking HTTPS client that each SigninStore carries for its sign-in server calls.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/net_failure.h"
#include "net/signin_base_url.h"

namespace orvik::signin {

// What came back for one request. `body_complete` is false when the body was not read (a
// status outside 2xx) or could not be read whole (a stall past the time limit, a cut).
struct HttpReply {
  long status = 0;
  std::string body;
  bool body_complete = false;
};

// Calls run on the calling thread, one at a time. User agent "OrvikDesktop-Signin/0.1.0",
// 4 s to connect, 8 s for the whole call, the usual proxy variables, certificates from
// SSL_CERT_FILE / SSL_CERT_DIR when set, else the system's bundle. If that configuration
// cannot be set up, the client falls back to the plain defaults with a 30 s limit.
class SigninHttpClient {
 public:
  explicit SigninHttpClient(std::string base_url);
  SigninHttpClient(SigninHttpClient&&) noexcept;
  SigninHttpClient& operator=(SigninHttpClient&&) noexcept;
  ~SigninHttpClient();

  [[nodiscard]] const std::string& base_url() const noexcept { return base_url_; }
  // False when the fallback client is in use.
  [[nodiscard]] bool configured() const noexcept { return configured_; }

  // Whether a 2xx reply's body is read. A call whose reply nobody looks at ends with the
  // headers, so that a slow body cannot hold the caller (and its device lock) any longer.
  enum class ReplyBody : std::uint8_t { read, skip };

  // POSTs the JSON `body` to base_url() + `path`, with "Authorization: Bearer <token>" when
  // `bearer` is given. unavailable: the request could not be sent (a bearer token that no
  // header may carry never leaves the process) or got no reply.
  [[nodiscard]] std::expected<HttpReply, NetFailure> post_json(
      std::string_view path, std::string_view body,
      std::optional<std::string_view> bearer = std::nullopt,
      ReplyBody reply_body = ReplyBody::read);

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string base_url_;
  bool configured_ = false;
};

// The client of a store, talking to `base_url` (tests point it at a local server).
[[nodiscard]] SigninHttpClient signin_http_client(
    std::string base_url = std::string(SIGNIN_BASE_URL));

}  // namespace orvik::signin
