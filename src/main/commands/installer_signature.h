// Whether a downloaded installer is the one the publisher signed: an Ed25519 signature over the
// SHA-256 digest of the file, checked against the public key built into the shell.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace orvik::shell {

// The SHA-256 digest of the file at `path`, read as a stream; the error is the read failure.
[[nodiscard]] std::expected<std::string, std::string> sha256_of_file(const std::string& path);

// Checks `signature_base64` (64 bytes) for the file at `path` with `public_key_base64` (32 bytes).
// Errors: "update verification not configured" when the key is empty, "installer signature
// invalid" when the signature is absent, malformed, or does not verify (the key too is checked
// before anything is read: a malformed built-in key verifies nothing).
[[nodiscard]] std::expected<void, std::string> verify_installer_signature(
    const std::string& path, std::optional<std::string_view> signature_base64,
    std::string_view public_key_base64);

}  // namespace orvik::shell
