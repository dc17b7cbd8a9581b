#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "child_process.h"
#include "framework/app/args.h"
#include "installer_copy.h"
#include "installer_signature.h"
#include "orvik/settings.h"
#include "update_commands.h"
#include "update_folder.h"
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

struct OpenDownload {
  fw::glib::UniqueFd folder;
  fw::glib::UniqueFd file;
  struct stat info {};
};

// The download opened for reading with its folder, never through a symlink; O_NONBLOCK so that
// a FIFO in its place cannot hold the shell. "incomplete download" unless it is a regular file
// of exactly the bytes received, at least one.
std::expected<OpenDownload, std::string> open_download(const std::filesystem::path& path,
                                                       std::uint64_t received) {
  auto folder = open_update_folder(path.parent_path().string());
  if (!folder) return std::unexpected(folder.error());
  OpenDownload download{std::move(*folder), {}, {}};
  download.file.reset(::openat(download.folder.get(), path.filename().c_str(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  auto& info = download.info;
  if (!download.file || ::fstat(download.file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size == 0 || static_cast<std::uint64_t>(info.st_size) != received) {
    return incomplete();
  }
  return download;
}

// The launched copy may run only as the download could, an app image always, and nobody may
// write it.
mode_t copy_mode(InstallerKind kind, const struct stat& download) {
  return kind == InstallerKind::app_image ? 0555 : download.st_mode & 0555;
}

}  // namespace

std::expected<InstallerLaunch, std::string> check_downloaded_installer(
    const UpdateState& state, std::optional<std::string_view> signature_base64,
    std::string_view public_key_base64) {
  if (!state.path) return std::unexpected(std::string("no download in progress"));
  const std::filesystem::path path(*state.path);
  const auto download = open_download(path, state.received);
  if (!download) return std::unexpected(download.error());
  if (state.total != 0 && state.total != state.received) {
    return std::unexpected(std::string("size mismatch"));
  }
  const std::string name = path.filename().string();
  const auto kind = installer_kind_of(name);
  if (!kind) return std::unexpected(kind.error());
  auto copy = copy_installer(download->folder.get(), path.parent_path().string(),
                             download->file.get(), name, copy_mode(*kind, download->info));
  if (!copy) return std::unexpected(copy.error());
  // What is verified is what was copied; a download that changed meanwhile is not the one the
  // chunks counted.
  auto verified = copy->size == state.received
                      ? verify_installer_digest(copy->digest, signature_base64, public_key_base64)
                      : incomplete();
  if (!verified) {
    discard_installer_copy(copy->path);
    return std::unexpected(verified.error());
  }
  // Only a download that verified is made executable.
  if (*kind == InstallerKind::app_image) {
    [[maybe_unused]] const int ignored = ::fchmod(download->file.get(), 0755);
  }
  return InstallerLaunch{*state.path, std::move(copy->path), *kind};
}

std::expected<void, std::string> launch_installer(const InstallerLaunch& launch) {
  std::expected<void, std::string> started;
  switch (launch.kind) {
    case InstallerKind::windows_setup: {
      const std::string arguments[] = {"/S", "/UPDATE", "/R"};
      started = start_detached(launch.program, arguments, ChildOutput::discarded);
      break;
    }
    case InstallerKind::app_image:
      started = start_detached(launch.program, {}, ChildOutput::discarded);
      break;
    case InstallerKind::package: {
      const std::string arguments[] = {launch.program};
      started = start_detached("xdg-open", arguments, ChildOutput::discarded);
      break;
    }
  }
  if (!started) return std::unexpected("Failed to start installer: " + started.error());
  return {};
}

std::expected<std::string, std::string> orvik_update_install(
    const fw::App& app, UpdateSlot& slot, std::optional<std::string_view> signature_base64) {
  // Held from the check to the launch, so that nothing changes the download in between and a
  // second install finds the first one's mark.
  auto state = slot.lock_unlaunched();
  if (!state) return std::unexpected(state.error());
  const auto launch =
      check_downloaded_installer(**state, signature_base64, settings::update_public_key);
  if (!launch) return std::unexpected(launch.error());
  if (auto launched = launch_installer(*launch); !launched) {
    discard_installer_copy(launch->program);
    return std::unexpected(launched.error());
  }
  (*state)->launched = true;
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
