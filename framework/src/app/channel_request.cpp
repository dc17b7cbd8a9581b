/*
 * Admits and parses a page's command text in two stages. check_key_prefix compares the leading key
 * and looks no further, and parse_channel_request then works on the body after it. Neither removes
 * the key, so the caller has to pass the body without it. The body's size and nesting are tested
 * before the JSON parser sees it.
 */
#include "channel_request.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "framework/app/page_api.h"

namespace fw::detail {
namespace {

std::unexpected<std::string> refused(std::string_view why) {
  return std::unexpected("invalid request: " + std::string(why));
}

// The deepest nesting of arrays and objects in a JSON text, counted without parsing it; brackets
// inside strings do not count. Stops early once `limit` is passed.
std::size_t nesting_depth(std::string_view text, std::size_t limit) noexcept {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Raised on opening, so [{"a":"]"}] gives 2: the bracket inside the string is skipped.
      deepest = std::max(deepest, ++depth);
      // One level past the limit already settles the caller's comparison.
      if (deepest > limit) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth is unsigned, so a stray closing bracket must not take it below zero. Unbalanced
      // text is left for the parser to refuse.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::expected<std::string_view, std::string> read_key_prefix(std::string_view text) {
  if (text.size() < page_api::kInvokeKeyLength) return refused("missing or malformed `key`");
  const std::string_view key = text.substr(0, page_api::kInvokeKeyLength);
  // Uppercase hex digits are refused too.
  const bool hex = std::ranges::all_of(
      key, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  if (!hex) return refused("missing or malformed `key`");
  return key;
}

std::expected<void, std::string> check_key_prefix(std::string_view text, std::string_view expected) {
  auto key = read_key_prefix(text);
  if (!key) return std::unexpected(std::move(key.error()));
  if (!keys_equal(*key, expected)) return std::unexpected(std::string("invalid invoke key"));
  return {};
}

std::expected<ChannelRequest, std::string> parse_channel_request(std::string_view body) {
  if (body.size() > page_api::kMaxRequestBytes) return refused("too large");
  // Checked ahead of parsing, so that deep nesting never reaches the parser.
  if (nesting_depth(body, page_api::kMaxRequestDepth) > page_api::kMaxRequestDepth)
    return refused("nested too deeply");
  auto parsed = parse_json(body);
  if (!parsed) return refused("not JSON");
  if (!parsed->is_object()) return refused("expected an object");
  auto cmd = parsed->find("cmd");
  if (cmd == parsed->end()) return refused("missing `cmd`");
  if (!cmd->is_string()) return refused("`cmd` must be a string");
  auto args = parsed->find("args");
  if (args == parsed->end()) return refused("missing `args`");
  if (!args->is_object()) return refused("`args` must be an object");
  // Members other than `cmd` and `args` are ignored.
  ChannelRequest request;
  request.cmd = cmd->get<std::string>();
  request.args = std::move(*args);
  return request;
}

bool keys_equal(std::string_view presented, std::string_view expected) noexcept {
  // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must match first.
  if (presented.size() != expected.size()) return false;
  return CRYPTO_memcmp(presented.data(), expected.data(), expected.size()) == 0;
}

}  // namespace fw::detail
