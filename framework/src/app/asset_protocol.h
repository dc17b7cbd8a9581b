// Serves the app's assets under the asset scheme.
#pragma once

#include <webkit2/webkit2.h>

#include <expected>
#include <string>
#include <string_view>

#include "framework/app/assets.h"

namespace fw::detail {

struct AssetResponse {
  std::string bytes;  // decompressed
  std::string mime_type;
};

// The response for a request path: looked up with the lookup order of Assets::find,
// decompressed, with the MIME type guessed from the name found (and the content).
[[nodiscard]] std::expected<AssetResponse, std::string> load_asset(const Assets& assets,
                                                                   std::string_view path);

// Registers the scheme on `context` (once; later calls do nothing) as a secure, CORS-enabled
// scheme. Requests find their app through the requesting web view.
void register_asset_scheme(WebKitWebContext* context);

}  // namespace fw::detail
