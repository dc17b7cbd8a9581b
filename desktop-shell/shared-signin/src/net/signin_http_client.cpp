#include "net/signin_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace orvik::signin {
namespace {

constexpr const char* USER_AGENT = "OrvikDesktop-Signin/0.1.0";
constexpr long CONNECT_TIMEOUT_MS = 4000;
constexpr long REQUEST_TIMEOUT_MS = 8000;
constexpr long FALLBACK_TIMEOUT_MS = 30000;

struct EasyCleanup {
  void operator()(CURL* curl) const noexcept { curl_easy_cleanup(curl); }
};
using EasyPtr = std::unique_ptr<CURL, EasyCleanup>;

struct SlistFree {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};
using SlistPtr = std::unique_ptr<curl_slist, SlistFree>;

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* env_or_null(const char* name) noexcept {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

bool all_ok(std::initializer_list<CURLcode> results) {
  return std::ranges::all_of(results, [](CURLcode code) { return code == CURLE_OK; });
}

EasyPtr configured_handle() {
  EasyPtr curl(curl_easy_init());
  if (!curl) return nullptr;
  CURL* c = curl.get();
  bool ok = all_ok({curl_easy_setopt(c, CURLOPT_USERAGENT, USER_AGENT),
                        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS),
                        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, REQUEST_TIMEOUT_MS),
                        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L),
                        curl_easy_setopt(c, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L)});
  // libcurl reads the proxy variables itself, but not these two.
  if (const char* file = env_or_null("SSL_CERT_FILE")) {
    ok = ok && curl_easy_setopt(c, CURLOPT_CAINFO, file) == CURLE_OK;
  }
  if (const char* dir = env_or_null("SSL_CERT_DIR")) {
    ok = ok && curl_easy_setopt(c, CURLOPT_CAPATH, dir) == CURLE_OK;
  }
  return ok ? std::move(curl) : nullptr;
}

EasyPtr fallback_handle() {
  EasyPtr curl(curl_easy_init());
  if (!curl) return nullptr;
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, FALLBACK_TIMEOUT_MS);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  return curl;
}

// HTTP field values may hold horizontal tabs but no other control byte; a line break would
// end the header early and let the rest pass as headers of its own.
bool is_sendable_header_value(std::string_view value) noexcept {
  return std::ranges::none_of(value, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

// What one transfer has seen so far; filled by the callbacks.
struct Transfer {
  CURL* curl = nullptr;
  long status = 0;
  bool headers_done = false;    // a final (non-1xx) status and its headers arrived
  bool read_body = true;        // false: end the transfer with the headers of any status
  bool stopped_early = false;   // we ended the transfer before the body
  std::string body;
};

bool is_success(long status) noexcept { return status >= 200 && status <= 299; }

size_t on_header(char* data, size_t size, size_t count, void* user) noexcept {
  try {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line == "\r\n" || line == "\n") {
      long status = 0;
      curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
      if (status >= 200) {
        transfer.status = status;
        transfer.headers_done = true;
        // Only a 2xx body is ever looked at; any other is left unread.
        if (!is_success(status) || !transfer.read_body) {
          transfer.stopped_early = true;
          return 0;
        }
      }
    }
    return size * count;
  } catch (...) {
    return 0;
  }
}

size_t on_body(char* data, size_t size, size_t count, void* user) noexcept {
  try {
    static_cast<Transfer*>(user)->body.append(data, size * count);
    return size * count;
  } catch (...) {
    return 0;  // out of memory: the body cannot be read whole
  }
}

}  // namespace

struct SigninHttpClient::Handle {
  EasyPtr curl;
};

SigninHttpClient::SigninHttpClient(std::string base_url)
    : handle_(std::make_unique<Handle>()), base_url_(std::move(base_url)) {
  init_curl_once();
  handle_->curl = configured_handle();
  configured_ = handle_->curl != nullptr;
  if (!configured_) handle_->curl = fallback_handle();
  if (!handle_->curl) {
    std::fputs("Client::new()\n", stderr);
    std::abort();
  }
}

SigninHttpClient::SigninHttpClient(SigninHttpClient&&) noexcept = default;
SigninHttpClient& SigninHttpClient::operator=(SigninHttpClient&&) noexcept = default;
SigninHttpClient::~SigninHttpClient() = default;

std::expected<HttpReply, NetFailure> SigninHttpClient::post_json(
    std::string_view path, std::string_view body, std::optional<std::string_view> bearer,
    ReplyBody reply_body) {
  std::string authorization;
  if (bearer) {
    authorization = "Authorization: Bearer ";
    authorization.append(*bearer);
    if (!is_sendable_header_value(authorization)) return std::unexpected(NetFailure::unavailable);
  }
  curl_slist* raw = curl_slist_append(nullptr, "Content-Type: application/json");
  SlistPtr headers(raw);
  // A body above curl's threshold would otherwise wait for "100 Continue" first.
  if (raw != nullptr) raw = curl_slist_append(raw, "Expect:");
  if (raw != nullptr && bearer) raw = curl_slist_append(raw, authorization.c_str());
  if (raw == nullptr) return std::unexpected(NetFailure::unavailable);

  CURL* curl = handle_->curl.get();
  const std::string url = base_url_ + std::string(path);
  Transfer transfer{curl};
  transfer.read_body = reply_body == ReplyBody::read;
  const bool ready = all_ok(
      {curl_easy_setopt(curl, CURLOPT_URL, url.c_str()),
             curl_easy_setopt(curl, CURLOPT_POST, 1L),
             curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data()),
             curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())),
             curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get()),
             curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &on_header),
             curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer),
             curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body),
             curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer)});
  const CURLcode result = ready ? curl_easy_perform(curl) : CURLE_FAILED_INIT;
  // The header list dies with this call; the handle must not keep pointing at it.
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);

  if (result == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return HttpReply{status, std::move(transfer.body), true};
  }
  if (transfer.stopped_early) return HttpReply{transfer.status, {}, false};
  // A 2xx status whose body then failed or stalled is a reply, only not a readable one.
  if (transfer.headers_done) return HttpReply{transfer.status, std::move(transfer.body), false};
  return std::unexpected(NetFailure::unavailable);
}

SigninHttpClient signin_http_client(std::string base_url) {
  return SigninHttpClient(std::move(base_url));
}

}  // namespace orvik::signin
