#include "init_script.h"

#include "framework/url/url.h"
#include "js_string_literal.h"
#include "orvik/settings.h"
#include "orvik/shell_embedded.h"
#include "panel_address.h"

namespace orvik::shell {
namespace {

// The script file carries this literal where the ecosystem domain belongs, so that the file
// stays valid script on its own (its tests fill in a domain of their own the same way).
constexpr std::string_view domain_placeholder = "\"@ORVIK_DOMAIN@\"";

std::string with_domain(std::string_view script, std::string_view domain) {
  const std::string literal = quote_js_string(domain);
  std::string out;
  out.reserve(script.size() + literal.size());
  for (;;) {
    const auto at = script.find(domain_placeholder);
    if (at == std::string_view::npos) break;
    out += script.substr(0, at);
    out += literal;
    script.remove_prefix(at + domain_placeholder.size());
  }
  out += script;
  return out;
}

std::string panel_url_line(std::string_view address) {
  return "window.__OV_PANEL_URL=" + quote_js_string(address) + ";\n";
}

}  // namespace

const std::string& builtin_init_script() {
  static const std::string text = with_domain(embedded::init_script_js, settings::domain);
  return text;
}

std::string main_window_init_script(std::string_view start_address,
                                    std::string_view boot_language) {
  return panel_url_line(start_address) + "window.__OV_BOOT_LANG=" +
         quote_js_string(boot_language) + ";\n" + builtin_init_script();
}

std::string secondary_window_init_script() {
  const auto parsed = fw::url::Url::parse(PANEL_START_ADDRESS);
  const std::string_view address = parsed ? std::string_view(parsed->href()) : PANEL_START_ADDRESS;
  return panel_url_line(address) + builtin_init_script();
}

}  // namespace orvik::shell
