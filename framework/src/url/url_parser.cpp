// The basic URL parser, written as the URL Standard's state machine. The URL is built directly
// in its serialized form: components are appended in the order in which they are serialized,
// and the parser keeps their boundaries, so that no component needs a string of its own.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "code_points.h"
#include "framework/url/url.h"
#include "host.h"
#include "utf8.h"

namespace fw::url {

using detail::has_class;
using detail::is_alpha;
using detail::is_digit;
using detail::to_lower;

namespace {

// Marks an offset that is not set; finish() turns it into Url::kNpos.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Inputs beyond this fail to parse: the boundaries of a URL are kept in 32 bits, and percent-
// encoding can triple the length.
constexpr std::size_t kMaxInput = std::size_t{1} << 30;
constexpr int kEof = -1;

// URL Standard #basic-url-parser, in the order the standard lists the states.
enum class State : std::uint8_t {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  hostname,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

// URL Standard #special-scheme; nullopt for "file" and every non-special scheme.
struct SchemeInfo {
  bool special = false;
  bool file = false;
  std::optional<std::uint16_t> default_port;
};

// Compares exactly, so the scheme must already be lowercase, as the scheme state and a base's href
// provide it.
SchemeInfo classify_scheme(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return {true, false, 80};
  if (scheme == "https" || scheme == "wss") return {true, false, 443};
  if (scheme == "ftp") return {true, false, 21};
  if (scheme == "file") return {true, true, std::nullopt};
  return {};
}

// URL Standard #windows-drive-letter
bool is_windows_drive_letter(std::string_view s) {
  // Accepts "C|" as well as "C:"; end_segment() rewrites the '|' to ':' when it closes the first
  // path segment.
  return s.size() == 2 && is_alpha(static_cast<unsigned char>(s[0])) && (s[1] == ':' || s[1] == '|');
}

// URL Standard #normalized-windows-drive-letter
bool is_normalized_windows_drive_letter(std::string_view s) {
  return is_windows_drive_letter(s) && s[1] == ':';
}

// URL Standard #start-with-a-windows-drive-letter
bool starts_with_windows_drive_letter(std::string_view s) {
  // The letter pair must be a whole segment: "C:", "C:/x" and "C|?q" qualify, "C:x" does not.
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  const char third = s[2];
  return third == '/' || third == '\\' || third == '?' || third == '#';
}

bool equals_ascii_case_insensitive(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (to_lower(a[i]) != to_lower(b[i])) return false;
  }
  return true;
}

// URL Standard #single-dot-path-segment
bool is_single_dot_segment(std::string_view s) {
  return s == "." || equals_ascii_case_insensitive(s, "%2e");
}

// URL Standard #double-dot-path-segment
bool is_double_dot_segment(std::string_view s) {
  return s == ".." || equals_ascii_case_insensitive(s, ".%2e") ||
         equals_ascii_case_insensitive(s, "%2e.") || equals_ascii_case_insensitive(s, "%2e%2e");
}

// The input with leading and trailing C0 controls and spaces removed, bytes that are not UTF-8
// read as U+FFFD, and then every ASCII tab and newline removed. Owns a copy only when the text
// has to change inside.
class CleanInput {
 public:
  explicit CleanInput(std::string_view input) {
    while (!input.empty() && has_class(static_cast<unsigned char>(input.front()), detail::kC0ControlOrSpace)) {
      input.remove_prefix(1);
    }
    while (!input.empty() && has_class(static_cast<unsigned char>(input.back()), detail::kC0ControlOrSpace)) {
      input.remove_suffix(1);
    }
    bool has_tab_or_newline = false;
    bool has_non_ascii = false;
    for (char c : input) {
      const auto b = static_cast<unsigned char>(c);
      has_tab_or_newline = has_tab_or_newline || has_class(b, detail::kTabOrNewline);
      has_non_ascii = has_non_ascii || b >= 0x80;
    }
    // Pure ASCII is valid UTF-8 already, so the full check runs only when a byte of 0x80 or above
    // was seen.
    const bool needs_utf8_repair = has_non_ascii && !detail::is_valid_utf8(input);
    if (!has_tab_or_newline && !needs_utf8_repair) {
      // The view still points into the caller's text, which must therefore outlive this object.
      view_ = input;
      return;
    }
    // Decoding comes before the removal, so that a tab or newline between the bytes of a
    // broken sequence cannot join them into a character that was never there.
    std::string decoded;
    if (needs_utf8_repair) {
      detail::append_replacing_invalid_utf8(input, decoded);
      // `input` views the local `decoded` from here on; the loop below copies what is kept into
      // owned_ before `decoded` goes away.
      input = decoded;
    }
    owned_.reserve(input.size());
    for (char c : input) {
      if (!has_class(static_cast<unsigned char>(c), detail::kTabOrNewline)) owned_.push_back(c);
    }
    view_ = owned_;
  }
  // view_ may point into owned_, so a memberwise copy would view the string of another object.
  CleanInput(const CleanInput&) = delete;
  CleanInput& operator=(const CleanInput&) = delete;

  [[nodiscard]] std::string_view view() const noexcept { return view_; }

 private:
  std::string owned_;
  std::string_view view_;
};

}  // namespace

// Runs over the input once. run() moves pointer_ and switches states, the writers append finished
// text to out_ and record offsets into it, and finish() moves out_ and the offsets into a Url. A
// parser is good for one run, since nothing resets its members. The input and the base are only
// referenced and must stay alive until run() returns.
class Parser {
 public:
  Parser(std::string_view input, const Url* base) : input_(input), base_(base) {}

  std::expected<Url, ParseError> run();

 private:
  // kEof stands for any position outside the input, both -1, where a restart puts the pointer, and
  // the end.
  [[nodiscard]] int c() const noexcept {
    return pointer_ >= 0 && static_cast<std::size_t>(pointer_) < input_.size()
               ? static_cast<unsigned char>(input_[static_cast<std::size_t>(pointer_)])
               : kEof;
  }
  // URL Standard #remaining: the code points after the pointer.
  [[nodiscard]] std::string_view remaining() const noexcept {
    const auto next = static_cast<std::size_t>(pointer_ + 1);
    return next <= input_.size() ? input_.substr(next) : std::string_view{};
  }
  // Unlike remaining(), this includes the current character.
  [[nodiscard]] std::string_view rest_from_pointer() const noexcept {
    const auto at = static_cast<std::size_t>(pointer_);
    return at <= input_.size() ? input_.substr(at) : std::string_view{};
  }
  // The buffer of the states that collect input verbatim: the input from buffer_start_ up to
  // the pointer.
  [[nodiscard]] std::string_view buffer() const noexcept {
    // Needs buffer_start_ <= pointer_, so callers take the buffer before they step the pointer
    // back.
    const auto end = static_cast<std::size_t>(pointer_);
    return input_.substr(buffer_start_, end - buffer_start_);
  }
  // The buffer starts after the pointer, that is, at the character the next round of run() reads.
  // A state that wants the current character in the buffer steps the pointer back first.
  void empty_buffer() noexcept { buffer_start_ = static_cast<std::size_t>(pointer_ + 1); }
  // A backslash separates like '/' only in special URLs.
  [[nodiscard]] bool is_slash(int ch) const noexcept {
    return ch == '/' || (scheme_.special && ch == '\\');
  }

  // Component writers.
  void set_scheme(std::size_t end);
  void begin_host();
  void end_host(std::size_t host_start);
  bool set_parsed_host(std::string_view input);
  void set_empty_host();
  // The first call wins, so states may call this again without moving a path start that is already
  // recorded, for example one copied from the base.
  void mark_path_start() noexcept {
    if (path_start_ == kNone) path_start_ = out_.size();
  }
  void begin_query();
  void begin_fragment();
  void open_segment();
  void shorten_path();
  bool end_segment(int terminator);

  // Copies of the base URL's components; the scheme is always the base's here.
  void copy_base_through_authority();
  void copy_base_through_path();
  void copy_base_query();
  void flush_credentials(std::string_view part);

  std::expected<Url, ParseError> finish();

  std::string_view input_;
  const Url* base_;
  std::string out_;
  SchemeInfo scheme_;
  // Signed because a state may step back to -1; the loop in run() then advances it to 0.
  std::ptrdiff_t pointer_ = 0;
  std::size_t buffer_start_ = 0;
  bool at_sign_seen_ = false;
  // While set, a ':' belongs to an IPv6 address and does not start the port.
  bool inside_brackets_ = false;
  bool password_token_seen_ = false;

  // kNone until a scheme has been read or copied; the file state tests this to see whether it must
  // write "file:" itself.
  std::size_t scheme_end_ = kNone;
  bool has_host_ = false;
  std::size_t username_end_ = 0;
  std::size_t host_start_ = 0;
  std::size_t host_end_ = 0;
  std::optional<std::uint16_t> port_;
  std::size_t path_start_ = kNone;
  // Offset of the '/' that opens the segment being written, or kNone between segments.
  std::size_t segment_start_ = kNone;
  bool opaque_path_ = false;
  std::size_t query_start_ = kNone;
  std::size_t fragment_start_ = kNone;
  // Already percent-encoded. They are kept apart from out_ because begin_host() writes them only
  // once the host is about to be parsed.
  std::string username_;
  std::string password_;
};

void Parser::set_scheme(std::size_t end) {
  scheme_end_ = end;
  scheme_ = classify_scheme(std::string_view(out_).substr(0, end));
}

// Writes "//" and the credentials, if any, before the host.
void Parser::begin_host() {
  // Cuts back to "scheme:", so a host written earlier is replaced; the file states rely on this
  // after set_empty_host().
  out_.resize(scheme_end_ + 1);
  out_.append("//");
  username_end_ = out_.size();
  if (!username_.empty() || !password_.empty()) {
    out_.append(username_);
    username_end_ = out_.size();
    if (!password_.empty()) {
      out_.push_back(':');
      out_.append(password_);
    }
    out_.push_back('@');
  }
  host_start_ = out_.size();
}

void Parser::end_host(std::size_t host_start) {
  has_host_ = true;
  host_start_ = host_start;
  host_end_ = out_.size();
}

bool Parser::set_parsed_host(std::string_view input) {
  begin_host();
  const std::size_t start = out_.size();
  // Special schemes get the domain rules and all others the opaque host rules. On failure out_ may
  // hold partial text, and run() gives up at once.
  if (!detail::parse_host(input, !scheme_.special, out_)) return false;
  end_host(start);
  return true;
}

void Parser::set_empty_host() {
  begin_host();
  end_host(out_.size());
}

void Parser::begin_query() {
  // Records the end of an empty path before the '?' is written, so that the path does not begin
  // inside the query.
  mark_path_start();
  query_start_ = out_.size();
  out_.push_back('?');
  empty_buffer();
}

void Parser::begin_fragment() {
  mark_path_start();
  fragment_start_ = out_.size();
  out_.push_back('#');
}

void Parser::open_segment() {
  // The '/' is written lazily, by the first byte of a segment or by end_segment(), so every
  // segment carries its own leading slash.
  if (segment_start_ != kNone) return;
  segment_start_ = out_.size();
  out_.push_back('/');
}

// URL Standard #shorten-a-urls-path
void Parser::shorten_path() {
  const std::string_view path = std::string_view(out_).substr(path_start_);
  if (scheme_.file && path.size() == 3 && path[0] == '/' &&
      is_normalized_windows_drive_letter(path.substr(1))) {
    return;
  }
  if (path.empty()) return;
  // Removes the last segment with its slash: "/a/b" becomes "/a". A non-empty path that is not
  // opaque starts with '/', so rfind() finds one.
  out_.resize(path_start_ + path.rfind('/'));
}

// Step 1 of the path state: the segment in the buffer ends at `terminator`.
bool Parser::end_segment(int terminator) {
  // An empty segment has written nothing yet; opening it here keeps the final slash of "/a/" and
  // both slashes of "/a//b".
  open_segment();
  const std::string_view segment = std::string_view(out_).substr(segment_start_ + 1);
  const bool slash = is_slash(terminator);
  if (is_double_dot_segment(segment)) {
    // Drops the ".." itself, then the segment before it. When no slash follows, a '/' is left as
    // the empty last segment: "/a/b/.." gives "/a/", while in "/a/b/../c" the slash comes with "c"
    // and gives "/a/c".
    out_.resize(segment_start_);
    shorten_path();
    if (!slash) out_.push_back('/');
  } else if (is_single_dot_segment(segment)) {
    out_.resize(segment_start_);
    if (!slash) out_.push_back('/');
  } else if (scheme_.file && segment_start_ == path_start_ && is_windows_drive_letter(segment)) {
    // Offset 0 is the '/', 1 the letter and 2 the separator, so "/C|" becomes "/C:".
    out_[segment_start_ + 2] = ':';
  }
  segment_start_ = kNone;
  return true;
}

void Parser::copy_base_through_authority() {
  const Url& base = *base_;
  // The "/." is not part of the base's path, and finish() adds it again if the new URL needs it.
  // For "web+demo:/.//x" the path starts at 11 and the copy ends at 9, after the ':'.
  const std::size_t authority_end = base.pathname_start_ - (base.has_dot_path_prefix() ? 2 : 0);
  out_.assign(base.href_, 0, authority_end);
  scheme_end_ = base.scheme_end_;
  scheme_ = classify_scheme(base.scheme());
  // out_ now begins with the same bytes as the base's href, so the base's offsets hold unchanged.
  has_host_ = base.has_host_;
  username_end_ = base.username_end_;
  host_start_ = base.host_start_;
  host_end_ = base.host_end_;
  port_ = base.port_;
}

void Parser::copy_base_through_path() {
  copy_base_through_authority();
  path_start_ = out_.size();
  out_.append(base_->pathname());
}

void Parser::copy_base_query() {
  // A base without a query leaves query_start_ unset, while a bare '?' is carried over. The text
  // is appended as it stands because it is already encoded.
  if (auto query = base_->query()) {
    query_start_ = out_.size();
    out_.push_back('?');
    out_.append(*query);
  }
}

// Appends part of the authority buffer to the username or password (authority state, step 1.4).
void Parser::flush_credentials(std::string_view part) {
  for (char ch : part) {
    // Only the first ':' splits. The flag outlives the call because a string with several '@'
    // arrives here in pieces; later colons go through the encoder into the password.
    if (ch == ':' && !password_token_seen_) {
      password_token_seen_ = true;
      continue;
    }
    detail::append_percent_encoded(password_token_seen_ ? password_ : username_,
                                   static_cast<unsigned char>(ch), detail::kUserinfoSet);
  }
}

std::expected<Url, ParseError> Parser::run() {
  State state = State::scheme_start;
  const std::unexpected<ParseError> failure(ParseError::invalid);
  out_.reserve(input_.size() + 16);

  // Every round advances the pointer, so a state that hands its character to another state steps
  // back first. `ch` is the character at the start of the round and does not follow such moves.
  for (;; ++pointer_) {
    const int ch = c();
    switch (state) {
      case State::scheme_start:
        if (ch != kEof && is_alpha(static_cast<unsigned char>(ch))) {
          out_.push_back(to_lower(static_cast<char>(ch)));
          state = State::scheme;
        } else {
          state = State::no_scheme;
          --pointer_;
        }
        break;

      case State::scheme:
        if (ch != kEof && has_class(static_cast<unsigned char>(ch), detail::kSchemeCode)) {
          out_.push_back(to_lower(static_cast<char>(ch)));
        } else if (ch == ':') {
          // Called before the ':' is written, so scheme_end_ is the offset of that ':'.
          set_scheme(out_.size());
          out_.push_back(':');
          if (scheme_.file) {
            state = State::file;
          } else if (scheme_.special && base_ != nullptr && base_->scheme() == std::string_view(out_).substr(0, scheme_end_)) {
            // With the base's own special scheme, "https:x" is resolved like the relative
            // reference "x".
            state = State::special_relative_or_authority;
          } else if (scheme_.special) {
            state = State::special_authority_slashes;
          } else if (remaining().starts_with('/')) {
            state = State::path_or_authority;
            // Skips the first '/', so the next state looks at the character that tells "//host"
            // from "/path".
            ++pointer_;
          } else {
            mark_path_start();
            opaque_path_ = true;
            state = State::opaque_path;
          }
        } else {
          // Not a scheme after all: start over from the first code point.
          out_.clear();
          state = State::no_scheme;
          // The loop's increment brings the pointer to the first character.
          pointer_ = -1;
        }
        break;

      case State::no_scheme:
        // A reference without a scheme needs a base, and a base with an opaque path accepts
        // nothing but a fragment.
        if (base_ == nullptr || (base_->opaque_path_ && ch != '#')) return failure;
        if (base_->opaque_path_) {
          // ch is '#': the base without its fragment, and an empty fragment.
          const std::size_t end = base_->hash_start_ != Url::kNpos ? base_->hash_start_ : base_->href_.size();
          // The copied text equals the start of the base's href, so the base's path and query
          // offsets are valid for out_ as well.
          out_.assign(base_->href_, 0, end);
          scheme_end_ = base_->scheme_end_;
          scheme_ = classify_scheme(base_->scheme());
          path_start_ = base_->pathname_start_;
          opaque_path_ = true;
          username_end_ = host_start_ = host_end_ = scheme_end_ + 1;
          if (base_->search_start_ != Url::kNpos) query_start_ = base_->search_start_;
          begin_fragment();
          state = State::fragment;
        } else if (base_->scheme() != "file") {
          state = State::relative;
          --pointer_;
        } else {
          state = State::file;
          --pointer_;
        }
        break;

      case State::special_relative_or_authority:
        if (ch == '/' && remaining().starts_with('/')) {
          state = State::special_authority_ignore_slashes;
          ++pointer_;
        } else {
          state = State::relative;
          --pointer_;
        }
        break;

      case State::path_or_authority:
        if (ch == '/') {
          state = State::authority;
          empty_buffer();
        } else {
          state = State::path;
          --pointer_;
        }
        break;

      case State::relative:
        // Only "scheme:" is kept at first. The branches below replace it with more of the base, or
        // begin_host() continues from it when the reference brings its own host.
        out_.assign(base_->href_, 0, base_->scheme_end_ + 1);
        scheme_end_ = base_->scheme_end_;
        scheme_ = classify_scheme(base_->scheme());
        if (ch == '/' || (scheme_.special && ch == '\\')) {
          state = State::relative_slash;
        } else {
          copy_base_through_path();
          if (ch == '?') {
            // A new query replaces the base's query but keeps its whole path.
            begin_query();
            state = State::query;
          } else if (ch == '#') {
            copy_base_query();
            begin_fragment();
            state = State::fragment;
          } else if (ch != kEof) {
            // The base's last segment gives way to the reference: "/a/b" with "c" becomes "/a" and
            // then "/a/c".
            shorten_path();
            state = State::path;
            --pointer_;
          } else {
            // An empty reference yields the base without its fragment.
            copy_base_query();
          }
        }
        break;

      case State::relative_slash:
        if (scheme_.special && (ch == '/' || ch == '\\')) {
          state = State::special_authority_ignore_slashes;
        } else if (ch == '/') {
          state = State::authority;
          empty_buffer();
        } else {
          // A single slash keeps the base's host and port but none of its path; the path state
          // marks the new start.
          copy_base_through_authority();
          state = State::path;
          --pointer_;
        }
        break;

      case State::special_authority_slashes:
        if (ch == '/' && remaining().starts_with('/')) {
          state = State::special_authority_ignore_slashes;
          ++pointer_;
        } else {
          state = State::special_authority_ignore_slashes;
          --pointer_;
        }
        break;

      case State::special_authority_ignore_slashes:
        if (ch != '/' && ch != '\\') {
          state = State::authority;
          // Stepping back before empty_buffer() makes the buffer start at this very character.
          --pointer_;
          empty_buffer();
        }
        break;

      case State::authority:
        if (ch == '@') {
          // A further '@' shows that the previous one was part of the credentials: "a@b@h" gives
          // the username "a%40b" and the host "h".
          if (at_sign_seen_) (password_token_seen_ ? password_ : username_).append("%40");
          at_sign_seen_ = true;
          flush_credentials(buffer());
          empty_buffer();
        } else if (ch == kEof || ch == '/' || ch == '?' || ch == '#' || (scheme_.special && ch == '\\')) {
          if (at_sign_seen_ && buffer().empty()) return failure;
          // Go back to the text after the last '@', or to the start of the authority if there was
          // none, so that the host state reads it again.
          pointer_ = static_cast<std::ptrdiff_t>(buffer_start_) - 1;
          empty_buffer();
          state = State::host;
        }
        break;

      case State::host:
      case State::hostname:
        if (ch == ':' && !inside_brackets_) {
          if (buffer().empty()) return failure;
          if (!set_parsed_host(buffer())) return failure;
          empty_buffer();
          state = State::port;
        } else if (ch == kEof || ch == '/' || ch == '?' || ch == '#' || (scheme_.special && ch == '\\')) {
          // Taken before the pointer steps back, which would cut off the host's last character.
          const std::string_view host = buffer();
          --pointer_;
          if (scheme_.special && host.empty()) return failure;
          if (!set_parsed_host(host)) return failure;
          state = State::path_start;
        } else {
          if (ch == '[') inside_brackets_ = true;
          if (ch == ']') inside_brackets_ = false;
        }
        break;

      case State::port:
        if (ch != kEof && is_digit(static_cast<unsigned char>(ch))) {
          // The digit stays in the buffer.
        } else if (ch == kEof || ch == '/' || ch == '?' || ch == '#' || (scheme_.special && ch == '\\')) {
          const std::string_view digits = buffer();
          if (!digits.empty()) {
            std::uint32_t port = 0;
            for (char d : digits) {
              port = port * 10 + static_cast<std::uint32_t>(d - '0');
              // Checked at each digit, so `port` cannot overflow however many digits follow;
              // leading zeros do no harm.
              if (port > 65535) return failure;
            }
            if (scheme_.default_port != port) {
              port_ = static_cast<std::uint16_t>(port);
              out_.push_back(':');
              out_.append(std::to_string(port));
            }
          }
          state = State::path_start;
          --pointer_;
        } else {
          return failure;
        }
        break;

      case State::file:
        // True when the input has no scheme and the base is a file URL.
        if (scheme_end_ == kNone) {
          out_ = "file:";
          set_scheme(4);
        }
        // Gives every file URL a host, if only an empty one; the states that follow may overwrite
        // it.
        set_empty_host();
        if (ch == '/' || ch == '\\') {
          state = State::file_slash;
        } else if (base_ != nullptr && base_->scheme() == "file") {
          copy_base_through_path();
          if (ch == '?') {
            begin_query();
            state = State::query;
          } else if (ch == '#') {
            copy_base_query();
            begin_fragment();
            state = State::fragment;
          } else if (ch != kEof) {
            if (!starts_with_windows_drive_letter(rest_from_pointer())) {
              shorten_path();
            } else {
              // A reference such as "C:/x" names its own drive, so the base's whole path goes and
              // only its host stays.
              out_.resize(path_start_);
            }
            state = State::path;
            --pointer_;
          } else {
            copy_base_query();
          }
        } else {
          state = State::path;
          --pointer_;
        }
        break;

      case State::file_slash:
        if (ch == '/' || ch == '\\') {
          state = State::file_host;
          empty_buffer();
        } else {
          if (base_ != nullptr && base_->scheme() == "file") {
            begin_host();
            const std::size_t start = out_.size();
            // The dereference relies on the file state having given the base a host.
            out_.append(*base_->host());
            end_host(start);
            const std::string_view base_path = base_->pathname();
            if (!starts_with_windows_drive_letter(rest_from_pointer()) && base_path.size() >= 3 &&
                is_normalized_windows_drive_letter(base_path.substr(1, 2)) &&
                (base_path.size() == 3 || base_path[3] == '/')) {
              mark_path_start();
              out_.append(base_path.substr(0, 3));
            }
          }
          state = State::path;
          --pointer_;
        }
        break;

      case State::file_host:
        if (ch == kEof || ch == '/' || ch == '\\' || ch == '?' || ch == '#') {
          const std::string_view host = buffer();
          --pointer_;
          if (is_windows_drive_letter(host)) {
            // The buffer carries on as the first path segment.
            mark_path_start();
            open_segment();
            out_.append(host);
            // The path state reads the terminator again, and end_segment() then closes the drive
            // segment and normalizes a '|'.
            state = State::path;
          } else if (host.empty()) {
            set_empty_host();
            state = State::path_start;
          } else {
            if (!set_parsed_host(host)) return failure;
            if (std::string_view(out_).substr(host_start_) == "localhost") {
              out_.resize(host_start_);
              host_end_ = host_start_;
            }
            state = State::path_start;
          }
        }
        break;

      case State::path_start:
        mark_path_start();
        if (scheme_.special) {
          state = State::path;
          // A slash is consumed here because open_segment() writes it; any other character is read
          // again as the start of the path.
          if (ch != '/' && ch != '\\') --pointer_;
        } else if (ch == '?') {
          begin_query();
          state = State::query;
        } else if (ch == '#') {
          begin_fragment();
          state = State::fragment;
        } else if (ch != kEof) {
          state = State::path;
          if (ch != '/') --pointer_;
        }
        break;

      case State::path:
        mark_path_start();
        if (ch == kEof || is_slash(ch) || ch == '?' || ch == '#') {
          end_segment(ch);
          if (ch == '?') {
            begin_query();
            state = State::query;
          } else if (ch == '#') {
            begin_fragment();
            state = State::fragment;
          }
        } else {
          open_segment();
          detail::append_percent_encoded(out_, static_cast<unsigned char>(ch), detail::kPathSet);
        }
        break;

      case State::opaque_path:
        if (ch == '?') {
          begin_query();
          state = State::query;
        } else if (ch == '#') {
          begin_fragment();
          state = State::fragment;
        } else if (ch == ' ') {
          const std::string_view rest = remaining();
          // A space at the very end of the path is encoded when a query or fragment follows:
          // "foo:a ?q" becomes "foo:a%20?q".
          if (rest.starts_with('?') || rest.starts_with('#')) {
            out_.append("%20");
          } else {
            out_.push_back(' ');
          }
        } else if (ch != kEof) {
          detail::append_percent_encoded(out_, static_cast<unsigned char>(ch), detail::kC0ControlSet);
        }
        break;

      case State::query:
        if (ch == '#' || ch == kEof) {
          // The query is collected unchanged and encoded in one go when it ends.
          detail::append_percent_encoded(out_, buffer(),
                                         scheme_.special ? detail::kSpecialQuerySet : detail::kQuerySet);
          if (ch == '#') {
            begin_fragment();
            state = State::fragment;
          }
        }
        break;

      case State::fragment:
        if (ch != kEof) {
          detail::append_percent_encoded(out_, static_cast<unsigned char>(ch), detail::kFragmentSet);
        }
        break;
    }
    // Stop once the end has been processed and no state stepped back from it. At -1, c() also
    // returns kEof, but there the input is still to be read.
    if (c() == kEof && pointer_ >= 0) break;
  }
  return finish();
}

std::expected<Url, ParseError> Parser::finish() {
  mark_path_start();
  // Without a host these three offsets collapse to the position after the scheme's ':'.
  if (!has_host_) username_end_ = host_start_ = host_end_ = scheme_end_ + 1;
  // URL Standard #concept-url-serializer, step 3: "/." keeps a path that starts with an empty
  // segment from reading as a host.
  if (!has_host_ && !opaque_path_ && std::string_view(out_).substr(path_start_).starts_with("//")) {
    // For a path "//x" the href reads "foo:/.//x". The offsets from the path on move by two, so
    // pathname() still returns "//x"; the scheme and host offsets lie before the insertion.
    out_.insert(path_start_, "/.");
    path_start_ += 2;
    if (query_start_ != kNone) query_start_ += 2;
    if (fragment_start_ != kNone) fragment_start_ += 2;
  }
  // Percent-encoding and text from the base can make the result longer than the input. Below this
  // limit every offset fits 32 bits and none equals the kNpos marker.
  if (out_.size() >= Url::kNpos) return std::unexpected(ParseError::invalid);
  Url url;
  url.href_ = std::move(out_);
  const auto narrow = [](std::size_t v) {
    return v == kNone ? Url::kNpos : static_cast<std::uint32_t>(v);
  };
  url.scheme_end_ = narrow(scheme_end_);
  url.username_end_ = narrow(username_end_);
  url.host_start_ = narrow(host_start_);
  url.host_end_ = narrow(host_end_);
  url.pathname_start_ = narrow(path_start_);
  url.search_start_ = narrow(query_start_);
  url.hash_start_ = narrow(fragment_start_);
  url.port_ = port_;
  url.has_host_ = has_host_;
  url.opaque_path_ = opaque_path_;
  url.special_ = scheme_.special;
  return url;
}

// URL Standard #concept-basic-url-parser, without url and state override.
std::expected<Url, ParseError> Url::parse(std::string_view input, const Url* base) {
  if (input.size() > kMaxInput) return std::unexpected(ParseError::invalid);
  // Named so that it lives until run() returns, since the parser only views its text; the
  // resulting Url owns its own string.
  const CleanInput clean(input);
  return Parser(clean.view(), base).run();
}

std::expected<Url, ParseError> Url::parse(std::string_view input, std::string_view base) {
  // The base must be absolute, as it is parsed without a base of its own; its error is passed on
  // before `input` is looked at.
  const auto parsed_base = parse(base);
  if (!parsed_base) return std::unexpected(parsed_base.error());
  // The pointer is used only during this call, because the parser copies what it takes from the
  // base.
  return parse(input, &*parsed_base);
}

}  // namespace fw::url
