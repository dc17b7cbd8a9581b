// The handle that one shared sign-in operation works through. Built afresh for each
// operation, used on one thread, dropped when the operation ends.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "net/signin_base_url.h"
#include "net/signin_http_client.h"
#include "shared_record.h"
#include "vault_key.h"

namespace orvik::signin {

inline constexpr std::chrono::nanoseconds DEVICE_LOCK_WAIT = std::chrono::seconds(3);

struct SigninStore {
  VaultKey vault;                  // the secret-store entry of the shared record
  std::filesystem::path dir;       // the sign-in directory
  std::chrono::nanoseconds lock_wait = DEVICE_LOCK_WAIT;
  SigninHttpClient http;           // the sign-in server client, with its base address
};

// vault_key(), signin_dir() as the environment says now, the 3 s wait, a new client for
// SIGNIN_BASE_URL.
[[nodiscard]] SigninStore make_signin_store();

// The same for a given sign-in directory (the jobs fix theirs before they start) and server.
[[nodiscard]] SigninStore make_signin_store(std::filesystem::path dir,
                                            std::string base_url = std::string(SIGNIN_BASE_URL));

// The shared record, nothing when there is none (no entry, or a text that is no valid
// record), or the secret store's error. Takes no lock.
[[nodiscard]] std::expected<std::optional<SharedRecord>, std::string> read_shared_record(
    const SigninStore& store);

}  // namespace orvik::signin
