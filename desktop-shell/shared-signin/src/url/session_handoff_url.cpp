/*
 * Joins the address from its parts; with both values encoded, an "&" or "#" inside the path cannot
 * end the "next" value early: "/a&b" travels as "%2Fa%26b".
 */
#include "url/session_handoff_url.h"

#include "url/percent_encode_component.h"

namespace orvik::signin {

std::string session_handoff_url(std::string_view ticket, std::string_view next_path,
                                std::string_view base_url) {
  std::string address(base_url);
  address.append("/api/sso/session?ticket=")
      .append(percent_encode_component(ticket))
      .append("&next=")
      .append(percent_encode_component(next_path));
  return address;
}

}  // namespace orvik::signin
