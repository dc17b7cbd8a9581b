/*
 * Assembles the framework's context from the fixed configuration, package information, icon and
 * access table, plus the caller's assets. The capabilities are resolved against the manifests, so
 * both must exist before the access table can be made.
 */
#include "build_app_context.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "access_table_resolver.h"
#include "app_config.h"
#include "app_icon.h"
#include "authority_manifests.h"
#include "capability.h"

namespace orvik::context {
namespace {

[[noreturn]] void fail(std::string_view what, std::string_view why) {
  // The views need not end in a null byte, so each length is passed as the precision.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(what.size()), what.data(), static_cast<int>(why.size()),
               why.data());
  std::abort();
}

fw::Icon make_window_icon() {
  RgbaImage picture = draw_app_icon(window_icon_size);
  return {.width = picture.width, .height = picture.height, .rgba = std::move(picture.pixels)};
}

}  // namespace

fw::Context build_app_context(fw::Assets assets) {
  fw::AppConfig config = make_app_config();
  auto package = make_package_info();
  // fail does not return, so package holds a value when it is dereferenced below.
  if (!package) fail("invalid package version", package.error());
  const ManifestMap manifests = make_manifests();
  const Capability capabilities[] = {app_capability()};
  auto access = resolve_access_table(manifests, capabilities);
  if (!access) fail("invalid access-control tables", access.error());
  return fw::Context{
      .config = std::move(config),
      .package = std::move(*package),
      .assets = std::move(assets),
      .default_icon = make_window_icon(),
      .access = std::move(*access),
  };
}

}  // namespace orvik::context
