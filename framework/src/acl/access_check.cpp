#include <algorithm>

#include "framework/acl/access_table.h"

namespace fw::acl {
namespace {

bool context_matches(const ExecutionContext& context, const Origin& origin) noexcept {
  if (std::holds_alternative<LocalContext>(context)) return origin.local;
  if (origin.local || origin.remote == nullptr) return false;
  return std::get<RemoteContext>(context).pattern.matches(*origin.remote);
}

bool any_matches(const std::vector<url::Glob>& globs, std::string_view label) noexcept {
  return std::ranges::any_of(globs, [label](const url::Glob& glob) { return glob.matches(label); });
}

bool entry_matches(const ResolvedEntry& entry, const Caller& caller) noexcept {
  if (!context_matches(entry.context, caller.origin)) return false;
  return any_matches(entry.webviews, caller.webview_label) ||
         any_matches(entry.windows, caller.window_label);
}

// The first entry of `entries` under the command that matches the caller, or nullptr.
const ResolvedEntry* matching_entry(
    const std::map<std::string, std::vector<ResolvedEntry>, std::less<>>& entries,
    const Caller& caller) noexcept {
  const auto it = entries.find(caller.command);
  if (it == entries.end()) return nullptr;
  for (const ResolvedEntry& entry : it->second)
    if (entry_matches(entry, caller)) return &entry;
  return nullptr;
}

std::string refusal(std::string_view command) {
  std::string text = "Command ";
  text.append(command);
  text.append(" not allowed by ACL");
  return text;
}

}  // namespace

std::expected<const ResolvedEntry*, std::string> check(const AccessTable& table,
                                                      const Caller& caller) {
  // A denied command stays refused whatever its allow entries say: deny wins outright.
  if (!table.denied.empty() && table.denied.contains(caller.command))
    return std::unexpected(refusal(caller.command));
  if (const ResolvedEntry* entry = matching_entry(table.allowed, caller)) return entry;
  return std::unexpected(refusal(caller.command));
}

}  // namespace fw::acl
