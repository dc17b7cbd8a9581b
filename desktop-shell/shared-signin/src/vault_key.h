// Which secret-store entry holds the shared record. Every desktop shell of the ecosystem uses
// this one identity, so that they all see the same record.
#pragma once

#include <string>

namespace orvik::signin {

struct VaultKey {
  std::string service;
  std::string account;
  friend bool operator==(const VaultKey&, const VaultKey&) = default;
};

// service "ir.orvik.desktop.signin", account "shared".
[[nodiscard]] VaultKey vault_key();

}  // namespace orvik::signin
