#include "page_api_script.h"

#include "framework/app/json.h"
#include "framework/embedded_js.h"

namespace fw::detail {

std::string page_api_script(std::string_view invoke_key) {
  std::string script(embedded::page_api_core_js);
  const std::string literal = dump_json(Json(std::string(invoke_key)));
  for (auto at = script.find(kKeyPlaceholder); at != std::string::npos;
       at = script.find(kKeyPlaceholder, at + literal.size()))
    script.replace(at, kKeyPlaceholder.size(), literal);
  script += "\n";
  script.append(embedded::page_api_modules_js);
  return script;
}

}  // namespace fw::detail
