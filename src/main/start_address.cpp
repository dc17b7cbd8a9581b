/*
 * Decides between the built-in panel address and the first user argument, by comparing parsed
 * scheme and host.
 */
#include "start_address.h"

#include "framework/url/url.h"
#include "panel_address.h"

namespace orvik::shell {

std::string choose_start_address(std::span<const std::string> args) {
  const std::string fallback(PANEL_START_ADDRESS);
  if (args.size() < 2) return fallback;
  const std::string& candidate = args[1];
  const auto parsed = fw::url::Url::parse(candidate);
  const auto panel = fw::url::Url::parse(PANEL_START_ADDRESS);
  if (!parsed || !panel) return fallback;
  // Ports are not compared, so an https address on the panel's host with another port is accepted.
  if (parsed->scheme() != "https" || !parsed->host() || parsed->host() != panel->host()) {
    return fallback;
  }
  return candidate;
}

}  // namespace orvik::shell
