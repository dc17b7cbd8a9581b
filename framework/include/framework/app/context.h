// The application context handed to the builder: everything the app is built from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/acl/access_table.h"
#include "framework/app/assets.h"
#include "framework/app/semver.h"

namespace fw {

struct AppConfig {
  std::string product_name;
  std::string version;      // the version text as configured
  std::string identifier;   // reverse-domain identifier; not given to GTK as an application id
  std::string frontend_dist;  // the front-end folder the assets were taken from (informative)
  std::vector<std::string> icon_paths;  // packaging data; windows use Context::default_icon
  bool page_api = true;     // inject the page API into every window's top frame
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string build_name;
};

// Straight (not premultiplied) RGBA, 8 bits a channel, rows from top to bottom.
struct Icon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

struct Context {
  AppConfig config;
  PackageInfo package;
  Assets assets;
  Icon default_icon;  // empty (0 x 0) = no window icon
  acl::AccessTable access;
};

}  // namespace fw
