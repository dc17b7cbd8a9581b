// Reading a parsed URL, its origin, and replacing its query.
#include "framework/url/url.h"

#include <string>
#include <string_view>

#include "code_points.h"
#include "utf8.h"

namespace fw::url {

// True when the href holds "/." between the scheme's ':' and the path. Parser::finish() inserts
// these two characters and sets pathname_start_ after them, so pathname() does not show them.
bool Url::has_dot_path_prefix() const noexcept {
  return !has_host_ && !opaque_path_ && pathname().starts_with("//");
}

// The path runs up to the '?', else up to the '#', else to the end of the href.
std::uint32_t Url::pathname_end() const noexcept {
  if (search_start_ != kNpos) return search_start_;
  if (hash_start_ != kNpos) return hash_start_;
  return static_cast<std::uint32_t>(href_.size());
}

std::string_view Url::scheme() const noexcept {
  return std::string_view(href_).substr(0, scheme_end_);
}

std::string_view Url::username() const noexcept {
  if (!has_host_) return {};
  const std::uint32_t start = scheme_end_ + 3;
  return std::string_view(href_).substr(start, username_end_ - start);
}

std::string_view Url::password() const noexcept {
  // Without credentials username_end_ equals host_start_, and this test returns before href_ is
  // indexed. With a username alone, the character at username_end_ is '@', not ':'.
  if (!has_host_ || username_end_ >= host_start_ || href_[username_end_] != ':') return {};
  // Between the ':' and the '@' that ends the credentials.
  return std::string_view(href_).substr(username_end_ + 1, host_start_ - 1 - (username_end_ + 1));
}

std::optional<std::string_view> Url::host() const noexcept {
  if (!has_host_) return std::nullopt;
  return std::string_view(href_).substr(host_start_, host_end_ - host_start_);
}

std::string_view Url::hostname() const noexcept { return host().value_or(std::string_view{}); }

// Empty also when the input named the scheme's default port, because the parser drops that one.
std::optional<std::uint16_t> Url::port() const noexcept { return port_; }

std::string_view Url::pathname() const noexcept {
  return std::string_view(href_).substr(pathname_start_, pathname_end() - pathname_start_);
}

bool Url::has_opaque_path() const noexcept { return opaque_path_; }

// nullopt means no '?' at all, while a bare '?' gives an empty view; search() returns empty text
// for both.
std::optional<std::string_view> Url::query() const noexcept {
  if (search_start_ == kNpos) return std::nullopt;
  const std::uint32_t end = hash_start_ != kNpos ? hash_start_ : static_cast<std::uint32_t>(href_.size());
  return std::string_view(href_).substr(search_start_ + 1, end - search_start_ - 1);
}

std::optional<std::string_view> Url::fragment() const noexcept {
  if (hash_start_ == kNpos) return std::nullopt;
  return std::string_view(href_).substr(hash_start_ + 1);
}

std::string_view Url::search() const noexcept {
  const auto q = query();
  if (!q || q->empty()) return {};
  return std::string_view(href_).substr(search_start_, q->size() + 1);
}

// Empty for a missing fragment and for a bare '#'; otherwise the text includes the '#'.
std::string_view Url::hash() const noexcept {
  const auto f = fragment();
  if (!f || f->empty()) return {};
  return std::string_view(href_).substr(hash_start_);
}

bool Url::is_special() const noexcept { return special_; }

// URL Standard #concept-url-origin, serialized as HTML serializes origins.
std::string Url::origin() const {
  const std::string_view s = scheme();
  if (s == "blob") {
    const auto inner = parse(pathname());
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return inner->origin();
    return "null";
  }
  if (!special_ || s == "file") return "null";
  std::string out;
  // The href up to host_end_ covers scheme, "://" and host; 6 more hold ':' and five port digits.
  out.reserve(host_end_ + 6);
  out.append(s);
  out.append("://");
  // The parser refuses an empty host for special schemes other than "file", so a host is present
  // here.
  out.append(*host());
  if (port_) {
    out.push_back(':');
    out.append(std::to_string(*port_));
  }
  return out;
}

// The query state of the basic URL parser run over `query` with this URL and a state override,
// as the URL API's search setter does it (tabs and newlines are dropped, '#' is encoded).
void Url::set_query(std::optional<std::string_view> query) {
  // Read the end of the path and save the fragment before the offsets are reset and the href is
  // cut.
  const std::uint32_t path_end = pathname_end();
  const std::string fragment_part =
      hash_start_ != kNpos ? href_.substr(hash_start_) : std::string();
  href_.resize(path_end);
  search_start_ = kNpos;
  hash_start_ = kNpos;
  // An empty `query` still writes a bare '?'; only nullopt removes the query altogether.
  if (query) {
    std::string valid;
    detail::append_replacing_invalid_utf8(*query, valid);
    search_start_ = path_end;
    href_.push_back('?');
    const detail::ByteSet& set = special_ ? detail::kSpecialQuerySet : detail::kQuerySet;
    for (char c : valid) {
      if (!detail::has_class(static_cast<unsigned char>(c), detail::kTabOrNewline)) {
        detail::append_percent_encoded(href_, static_cast<unsigned char>(c), set);
      }
    }
  }
  // The saved part includes its '#', so a bare '#' survives too; its offset moves with the length
  // of the new query.
  if (!fragment_part.empty()) {
    hash_start_ = static_cast<std::uint32_t>(href_.size());
    href_.append(fragment_part);
  }
}

// Invalid UTF-8 is replaced first, so the bytes encoded below always belong to well-formed text.
// The form set alone turns a space into '+' instead of a percent-encoded byte.
std::string percent_encode(std::string_view input, EncodeSet set) {
  std::string valid;
  detail::append_replacing_invalid_utf8(input, valid);
  const detail::ByteSet* bytes = nullptr;
  switch (set) {
    case EncodeSet::c0_control: bytes = &detail::kC0ControlSet; break;
    case EncodeSet::fragment: bytes = &detail::kFragmentSet; break;
    case EncodeSet::query: bytes = &detail::kQuerySet; break;
    case EncodeSet::special_query: bytes = &detail::kSpecialQuerySet; break;
    case EncodeSet::path: bytes = &detail::kPathSet; break;
    case EncodeSet::userinfo: bytes = &detail::kUserinfoSet; break;
    case EncodeSet::component: bytes = &detail::kComponentSet; break;
    case EncodeSet::application_x_www_form_urlencoded: bytes = &detail::kFormSet; break;
  }
  std::string out;
  out.reserve(valid.size());
  const bool space_as_plus = set == EncodeSet::application_x_www_form_urlencoded;
  for (char c : valid) {
    if (space_as_plus && c == ' ') {
      out.push_back('+');
    } else {
      detail::append_percent_encoded(out, static_cast<unsigned char>(c), *bytes);
    }
  }
  return out;
}

}  // namespace fw::url
