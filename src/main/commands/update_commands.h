// The self-update: the page streams an installer to the shell, which checks and launches it,
// then ends so that the installer can replace it. All three commands run inline.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "framework/app/app.h"
#include "framework/app/invoke.h"
#include "installer_name.h"
#include "update_progress.h"
#include "update_slot.h"

namespace orvik::shell {

// Starts a download afresh: an empty file under the cleaned name in the update folder.
// Answers the file's path.
[[nodiscard]] std::expected<std::string, std::string> orvik_update_begin(UpdateSlot& slot,
                                                                         std::string_view filename,
                                                                         std::uint64_t total);

// Decodes `data` and appends it to the file of the download in progress. Answers the progress
// after the append (the caller emits it).
[[nodiscard]] std::expected<UpdateProgress, std::string> orvik_update_chunk(UpdateSlot& slot,
                                                                            std::string_view data);

struct InstallerLaunch {
  std::string path;     // the download, the command's answer
  std::string program;  // its verified private copy, what is started
  InstallerKind kind;
};

// Install steps up to the launch, on the locked state: the download is complete and of the
// announced size, and its private copy is signed by the publisher's key `public_key_base64`.
// A copy that fails is removed again.
[[nodiscard]] std::expected<InstallerLaunch, std::string> check_downloaded_installer(
    const UpdateState& state, std::optional<std::string_view> signature_base64,
    std::string_view public_key_base64);

// Starts the installer's private copy by its kind, without waiting for it.
// Error: "Failed to start installer: " and the start error.
[[nodiscard]] std::expected<void, std::string> launch_installer(const InstallerLaunch& launch);

// Checks, launches, starts the exit thread; answers the installer's path. Launches at most once
// per run: afterwards "update already launched".
[[nodiscard]] std::expected<std::string, std::string> orvik_update_install(
    const fw::App& app, UpdateSlot& slot, std::optional<std::string_view> signature_base64);

// Sends `orvik://update-progress` to every web view and native listener.
[[nodiscard]] std::expected<void, std::string> emit_update_progress(const fw::App& app,
                                                                    const UpdateProgress& progress);

// The exit thread's body: 900 ms after the launch the shell exits with code 0, through the
// event loop when it still runs, else at once after the pre-exit cleanup.
void exit_after_installer_launch(fw::App app);

// Rows: `slot`, `filename`, `total`; the app, `slot`, `data`; the app, `slot`, `signature`.
void run_orvik_update_begin(fw::InvokeRequest&& request);
void run_orvik_update_chunk(fw::InvokeRequest&& request);
void run_orvik_update_install(fw::InvokeRequest&& request);

}  // namespace orvik::shell
