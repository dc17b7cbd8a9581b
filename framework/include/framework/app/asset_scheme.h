// The URI scheme under which an app serves its embedded assets: "app://localhost/<path>".
#pragma once

#include <string_view>

namespace fw {

inline constexpr std::string_view kAssetScheme = "app";
inline constexpr std::string_view kAssetHost = "localhost";
inline constexpr std::string_view kAssetOrigin = "app://localhost";

}  // namespace fw
