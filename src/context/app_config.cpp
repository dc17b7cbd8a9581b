/*
 * Turns the fixed product constants into the two records the framework takes: the configuration,
 * with its icon paths, and the package information. Only the package information parses the
 * version; the configuration carries the same text unchecked, so a malformed version shows up as
 * an error from make_package_info alone.
 */
#include "app_config.h"

#include <algorithm>
#include <cctype>

#include "package_icons.h"

namespace orvik::context {
namespace {

std::string icon_path(std::string_view file_name) {
  std::string path{ORVIK_ICON_PREFIX};
  path += '/';
  path += package_icon_folder;
  path += '/';
  path += file_name;
  return path;
}

// The product name in lower case with "_" for "-".
std::string build_name() {
  std::string name{product_name};
  // The parameter is unsigned char because std::tolower is undefined for negative char values.
  // "Orvik-lumeno" becomes "orvik_lumeno".
  std::ranges::transform(name, name.begin(), [](unsigned char c) {
    return c == '-' ? '_' : static_cast<char>(std::tolower(c));
  });
  return name;
}

}  // namespace

fw::AppConfig make_app_config() {
  fw::AppConfig config{
      .product_name = std::string{product_name},
      .version = std::string{product_version},
      .identifier = std::string{product_identifier},
      .frontend_dist = std::string{frontend_folder},
      .page_api = true,
  };
  for (const PackageIcon& icon : package_icons) config.icon_paths.push_back(icon_path(icon.file_name));
  return config;
}

std::expected<fw::PackageInfo, std::string> make_package_info() {
  auto version = fw::SemVer::parse(product_version);
  if (!version) return std::unexpected(version.error());
  return fw::PackageInfo{
      .name = std::string{product_name},
      .version = std::move(*version),
      .authors = "Orvik",
      .description = "Orvik desktop standalone \u2014 lumeno",
      .build_name = build_name(),
  };
}

}  // namespace orvik::context
