// The embedded files an app serves under its own URI scheme.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

struct Asset {
  std::string bytes;    // as stored
  bool brotli = false;  // stored brotli-compressed; decompressed when served
};

class Assets {
 public:
  // `path` is the key the files are looked up by, with a leading "/" ("/index.html").
  void add(std::string path, std::string bytes, bool brotli = false);

  // The entry for a request path (with or without its leading "/"): the path itself, then
  // path + ".html", then path + "/index.html", then "index.html"; an empty path stands for
  // "index.html". Returns the key found and its entry, or nullptr when none matches.
  [[nodiscard]] std::pair<std::string, const Asset*> find(std::string_view path) const;

  // Every key, in key order.
  [[nodiscard]] std::vector<std::string> paths() const;
  [[nodiscard]] bool empty() const noexcept { return entries_.empty(); }

 private:
  std::map<std::string, Asset, std::less<>> entries_;
};

}  // namespace fw
