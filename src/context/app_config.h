// The application's configuration and package information.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "framework/app/context.h"

namespace orvik::context {

inline constexpr std::string_view product_name = "Orvik-lumeno";
inline constexpr std::string_view product_version = "1.0.0";
inline constexpr std::string_view product_identifier = "io.orvik.desktop.lumeno";
inline constexpr std::string_view frontend_folder = "../dist-stub";

// Icon paths name the files that the build draws into its own tree.
[[nodiscard]] fw::AppConfig make_app_config();

// Fails with the parser's text when the version is not a semantic version.
[[nodiscard]] std::expected<fw::PackageInfo, std::string> make_package_info();

}  // namespace orvik::context
