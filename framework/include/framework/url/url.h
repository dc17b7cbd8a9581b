// A WHATWG URL: the basic URL parser, the serializer and origins.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace fw::url {

// Why parsing failed; the parser stops at the first validation error that is a failure.
enum class ParseError : std::uint8_t {
  invalid,          // any failure of the basic URL parser
};

// A parsed URL record. Components are stored as their serialized texts, so the getters are
// views into `href()`; every value is produced by `parse` and is always valid.
class Url {
 public:
  // Parses `input` (any bytes; invalid UTF-8 is replaced as the standard says) against an
  // optional base. Never throws.
  [[nodiscard]] static std::expected<Url, ParseError> parse(std::string_view input,
                                                            const Url* base = nullptr);
  [[nodiscard]] static std::expected<Url, ParseError> parse(std::string_view input,
                                                            std::string_view base);

  // The serialization: scheme ":" ["//" [userinfo "@"] host [":" port]] path ["?" query]
  // ["#" fragment].
  [[nodiscard]] const std::string& href() const noexcept { return href_; }
  // Without the trailing ':'.
  [[nodiscard]] std::string_view scheme() const noexcept;
  [[nodiscard]] std::string_view username() const noexcept;
  [[nodiscard]] std::string_view password() const noexcept;
  // The serialized host (IPv6 in brackets), absent when the URL has a null host.
  [[nodiscard]] std::optional<std::string_view> host() const noexcept;
  // The URL API's `hostname`: the serialized host, or "" when the host is null.
  [[nodiscard]] std::string_view hostname() const noexcept;
  // The port as given (absent when null or the scheme's default).
  [[nodiscard]] std::optional<std::uint16_t> port() const noexcept;
  // The serialized path (an opaque path as it stands, otherwise "/" segments).
  [[nodiscard]] std::string_view pathname() const noexcept;
  [[nodiscard]] bool has_opaque_path() const noexcept;
  // Query and fragment without their leading '?' / '#'; absent when null.
  [[nodiscard]] std::optional<std::string_view> query() const noexcept;
  [[nodiscard]] std::optional<std::string_view> fragment() const noexcept;
  // `search` and `hash` as the URL API gives them: "" or "?..." / "#...".
  [[nodiscard]] std::string_view search() const noexcept;
  [[nodiscard]] std::string_view hash() const noexcept;
  [[nodiscard]] bool is_special() const noexcept;

  // The serialization of the URL's origin: "scheme://host[:port]" for a tuple origin,
  // "null" for an opaque one (the origin of blob: URLs is that of their inner URL).
  [[nodiscard]] std::string origin() const;

  // Replaces the query with `query` (without '?'), percent-encoded with the query set the
  // scheme calls for; std::nullopt removes it.
  void set_query(std::optional<std::string_view> query);

  friend bool operator==(const Url& a, const Url& b) noexcept { return a.href_ == b.href_; }

 private:
  friend class Parser;
  static constexpr std::uint32_t kNpos = 0xFFFFFFFFu;

  // True when the serializer put "/." before a path that starts with an empty segment.
  [[nodiscard]] bool has_dot_path_prefix() const noexcept;
  // The end of the path: the start of the query, else of the fragment, else of href_.
  [[nodiscard]] std::uint32_t pathname_end() const noexcept;

  std::string href_;
  // Component boundaries inside href_, filled in by the parser.
  std::uint32_t scheme_end_ = 0;    // index of the ':' after the scheme
  std::uint32_t username_end_ = 0;  // end of the username (== host_start_ without credentials)
  std::uint32_t host_start_ = 0;    // start of the serialized host
  std::uint32_t host_end_ = 0;      // end of the serialized host; ":port" may follow
  std::uint32_t pathname_start_ = 0;
  std::uint32_t search_start_ = kNpos;  // index of '?', kNpos when the query is null
  std::uint32_t hash_start_ = kNpos;    // index of '#', kNpos when the fragment is null
  std::optional<std::uint16_t> port_;
  bool has_host_ = false;
  bool opaque_path_ = false;
  bool special_ = false;
};

// Percent-encode sets of the standard, for callers that encode components themselves.
enum class EncodeSet : std::uint8_t { c0_control, fragment, query, special_query, path, userinfo,
                                      component, application_x_www_form_urlencoded };

// UTF-8 percent-encodes `input` with `set` (the "percent-encode after encoding" of UTF-8).
[[nodiscard]] std::string percent_encode(std::string_view input, EncodeSet set);

}  // namespace fw::url
