/*
 * Copies the embedded, already compressed page into the asset table as its only entry.
 */
#include "embedded_assets.h"

#include "orvik/stub_page.h"

namespace orvik::context {

fw::Assets make_embedded_assets() {
  fw::Assets assets;
  assets.add("/index.html", std::string{embedded::index_html_br}, true);
  return assets;
}

}  // namespace orvik::context
