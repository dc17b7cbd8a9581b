/*
 * Stores assets under rooted paths and resolves request paths to them with fallbacks. add gives
 * each key a leading "/", and find rebuilds that form before it looks up; the pointer it returns
 * leads into the table.
 */
#include "framework/app/assets.h"

namespace fw {

void Assets::add(std::string path, std::string bytes, bool brotli) {
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  entries_.insert_or_assign(std::move(path), Asset{std::move(bytes), brotli});
}

std::pair<std::string, const Asset*> Assets::find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) path = "index.html";
  const std::string base = "/" + std::string(path);
  // "docs/" names the folder "docs": its index is "/docs/index.html", not "/docs//index.html".
  std::string folder = base;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The first hit wins. "docs" tries "/docs", "/docs.html", "/docs/index.html" and then
  // "/index.html", so null comes back only when the root index is absent too.
  for (const std::string& candidate : {base, base + ".html", folder + "/index.html",
                                       std::string("/index.html")}) {
    if (auto it = entries_.find(candidate); it != entries_.end()) return {it->first, &it->second};
  }
  return {std::string(), nullptr};
}

std::vector<std::string> Assets::paths() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, asset] : entries_) keys.push_back(key);
  return keys;
}

}  // namespace fw
