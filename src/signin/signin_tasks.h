// The sign-in jobs: each runs on a blocking thread, builds its own store for the sign-in
// directory its command fixed, and writes exactly one sign-in log line when it ends.
#pragma once

#include <filesystem>
#include <string>

#include "signin_job.h"

namespace orvik::shell {

// The page's access token becomes the shared record: a ticket is minted with it (as given,
// untrimmed) and exchanged for a client session, under the device lock. True, or "bad-token",
// "busy", "refused", "unavailable", "bad-reply", "no-vault". Logs "mint: ...".
[[nodiscard]] SigninJobResult signin_mint_task(const std::filesystem::path& dir,
                                               const std::string& access);

// A one-time ticket from the page becomes the shared record, as in the mint job without the
// minting. True, or "bad-ticket" and the mint job's other words. Logs "adopt: ...".
[[nodiscard]] SigninJobResult signin_share_task(const std::filesystem::path& dir,
                                                const std::string& ticket);

// Signs out everywhere: whether a record was removed, or "busy", "no-vault". Logs
// "forget: ...".
[[nodiscard]] SigninJobResult signin_forget_task(const std::filesystem::path& dir);

}  // namespace orvik::shell
