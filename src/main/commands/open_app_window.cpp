#include <unistd.h>

#include <cerrno>
#include <vector>

#include "child_process.h"
#include "framework/app/args.h"
#include "os_error.h"
#include "page_commands.h"
#include "panel_host.h"

namespace orvik::shell {
namespace {

std::expected<std::string, std::string> running_executable() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (size < 0) return std::unexpected(os_error_text(errno));
    if (static_cast<std::size_t>(size) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(size));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::expected<void, std::string> orvik_open_app_window(std::string_view url) {
  const auto panel = parse_panel_address();
  if (!panel) return std::unexpected(std::string("orvik_open_app_window: no panel address"));
  const auto address = fw::url::Url::parse(url);
  if (!address) return std::unexpected(std::string("bad address"));
  if (!is_https_on_panel_host(*address, *panel)) {
    return std::unexpected(std::string("foreign host refused"));
  }
  const auto executable = running_executable();
  if (!executable) return std::unexpected(executable.error());
  const std::string arguments[] = {address->href()};
  return start_detached(*executable, arguments, ChildOutput::inherited);
}

void run_orvik_open_app_window(fw::InvokeRequest&& request) {
  const auto url = fw::args::required_text(request, "url");
  if (!url) return request.responder.reject(url.error());
  const auto opened = orvik_open_app_window(*url);
  if (!opened) return request.responder.reject(opened.error());
  request.responder.resolve(nullptr);
}

}  // namespace orvik::shell
