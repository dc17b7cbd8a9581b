// The resolved access table that every page command is checked against before it is routed.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/url/glob.h"
#include "framework/url/url.h"
#include "framework/url/url_pattern.h"

namespace fw::acl {

// Where the calling page runs: the app's own asset scheme, or a remote address.
struct LocalContext {};
struct RemoteContext {
  url::UrlPattern pattern;
};
using ExecutionContext = std::variant<LocalContext, RemoteContext>;

struct ResolvedEntry {
  std::optional<std::uint64_t> scope_id;
  std::vector<url::Glob> windows;   // matched against the calling window's label
  std::vector<url::Glob> webviews;  // matched against the calling web view's label
  ExecutionContext context;
};

// The origin of a request: local, or the top-level address of the calling web view.
struct Origin {
  bool local = false;
  const url::Url* remote = nullptr;  // set when !local
};

struct AccessTable {
  // Ordered by key bytes: "plugin:SET|CMD" for a core command, the bare name otherwise.
  std::map<std::string, std::vector<ResolvedEntry>, std::less<>> allowed;
  std::map<std::string, std::vector<ResolvedEntry>, std::less<>> denied;
  bool has_app_manifest = false;
};

struct Caller {
  std::string_view command;
  std::string_view window_label;
  std::string_view webview_label;
  Origin origin;
};

// Returns the entry that allows the call, or the refusal text "Command NAME not allowed by ACL".
// One map lookup and no allocation on the allowed path.
[[nodiscard]] std::expected<const ResolvedEntry*, std::string> check(const AccessTable& table,
                                                                     const Caller& caller);

}  // namespace fw::acl
