#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "child_process.h"
#include "framework/app/args.h"
#include "installer_signature.h"
#include "orvik/settings.h"
#include "update_commands.h"
#include "framework/text/utf8.h"

namespace orvik::shell {
namespace {

std::unexpected<std::string> incomplete() {
  return std::unexpected(std::string("incomplete download"));
}

// A shell that cannot start this thread would never make way for the installer it launched.
void start_exit_thread(const fw::App& app) {
  try {
    std::thread(exit_after_installer_launch, app).detach();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "failed to spawn thread: %s\n", error.what());
    std::abort();
  }
}

}  // namespace

std::expected<InstallerLaunch, std::string> check_downloaded_installer(
    UpdateSlot& slot, std::optional<std::string_view> signature_base64,
    std::string_view public_key_base64) {
  std::string path;
  std::uint64_t total = 0;
  std::uint64_t received = 0;
  {
    auto state = slot.lock();
    if (!state) return std::unexpected(state.error());
    if (!(*state)->path) return std::unexpected(std::string("no download in progress"));
    path = *(*state)->path;
    total = (*state)->total;
    received = (*state)->received;
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0 ||
      static_cast<std::uint64_t>(info.st_size) != received) {
    return incomplete();
  }
  if (total != 0 && total != received) return std::unexpected(std::string("size mismatch"));
  if (auto verified = verify_installer_signature(path, signature_base64, public_key_base64);
      !verified) {
    return std::unexpected(verified.error());
  }
  const auto kind = installer_kind_of(std::filesystem::path(path).filename().string());
  if (!kind) return std::unexpected(kind.error());
  return InstallerLaunch{std::move(path), *kind};
}

std::expected<void, std::string> launch_installer(const InstallerLaunch& launch) {
  std::expected<void, std::string> started;
  switch (launch.kind) {
    case InstallerKind::windows_setup: {
      const std::string arguments[] = {"/S", "/UPDATE", "/R"};
      started = start_detached(launch.path, arguments, ChildOutput::discarded);
      break;
    }
    case InstallerKind::app_image: {
      // Made executable when its metadata can be read; a failure shows up as the start error.
      if (struct stat info{}; ::stat(launch.path.c_str(), &info) == 0) {
        ::chmod(launch.path.c_str(), 0755);
      }
      started = start_detached(launch.path, {}, ChildOutput::discarded);
      break;
    }
    case InstallerKind::package: {
      const std::string arguments[] = {launch.path};
      started = start_detached("xdg-open", arguments, ChildOutput::discarded);
      break;
    }
  }
  if (!started) return std::unexpected("Failed to start installer: " + started.error());
  return {};
}

std::expected<std::string, std::string> orvik_update_install(
    const fw::App& app, UpdateSlot& slot, std::optional<std::string_view> signature_base64) {
  const auto launch =
      check_downloaded_installer(slot, signature_base64, settings::update_public_key);
  if (!launch) return std::unexpected(launch.error());
  if (auto launched = launch_installer(*launch); !launched) {
    return std::unexpected(launched.error());
  }
  start_exit_thread(app);
  return fw::text::utf8_lossy(launch->path);
}

void run_orvik_update_install(fw::InvokeRequest&& request) {
  const auto slot = fw::args::state<UpdateSlot>(request, "slot");
  if (!slot) return request.responder.reject(slot.error());
  const auto signature = fw::args::optional_text(request, "signature");
  if (!signature) return request.responder.reject(signature.error());
  const std::optional<std::string_view> signature_view =
      *signature ? std::optional<std::string_view>(**signature) : std::nullopt;
  const auto path = orvik_update_install(request.app, **slot, signature_view);
  if (!path) return request.responder.reject(path.error());
  request.responder.resolve(*path);
}

}  // namespace orvik::shell
