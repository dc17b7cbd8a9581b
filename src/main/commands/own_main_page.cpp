#include "own_main_page.h"

#include "framework/url/url.h"
#include "panel_host.h"

namespace orvik::shell {

bool is_own_main_page(const fw::Window& window) {
  const auto panel = parse_panel_address();
  if (!panel) return false;
  const auto current = window.url();
  if (!current) return false;
  const auto address = fw::url::Url::parse(*current);
  if (!address || !is_https_on_panel_host(*address, *panel)) return false;
  return window.label() == "main";
}

}  // namespace orvik::shell
