// A capability: which windows and pages are granted which permissions.
#pragma once

#include <string>
#include <vector>

namespace orvik::context {

struct Capability {
  std::string identifier;
  std::vector<std::string> windows;      // glob patterns over window labels
  std::vector<std::string> webviews;     // glob patterns over web-view labels
  bool local = false;                    // the application's own pages
  std::vector<std::string> remote_urls;  // URL pattern constructor strings
  // References: a bare identifier names a permission of the application's own manifest,
  // "<manifest key>:<identifier>" one of another manifest.
  std::vector<std::string> permissions;
};

// The application's one capability: its own pages, the ecosystem's app host, its further host
// and any subdomain of its domain, in the windows `main`, `orvik-battle-*` and `private-*`,
// granted the core defaults and every own command's allow permission.
[[nodiscard]] Capability app_capability();

}  // namespace orvik::context
