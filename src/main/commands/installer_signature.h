// Whether a downloaded installer is the one the publisher signed: an Ed25519 signature over the
// SHA-256 digest of the file, checked against the public key built into the shell.
#pragma once

#include <openssl/types.h>

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvik::shell {

struct MdContextFree {
  void operator()(EVP_MD_CTX* context) const noexcept;
};
using MdContext = std::unique_ptr<EVP_MD_CTX, MdContextFree>;

// A SHA-256 digest fed piece by piece, so that a file can be hashed while it is copied.
class Sha256 {
 public:
  // Error: "digest unavailable".
  [[nodiscard]] static std::expected<Sha256, std::string> start();
  void add(const unsigned char* bytes, std::size_t size);
  // The 32 digest bytes. Error: "digest unavailable".
  [[nodiscard]] std::expected<std::string, std::string> finish();

 private:
  explicit Sha256(MdContext context) noexcept : context_(std::move(context)) {}
  MdContext context_;
};

// Checks `signature_base64` (64 bytes) of the file whose SHA-256 is `digest` with
// `public_key_base64` (32 bytes). Errors: "update verification not configured" when the key is
// empty, "installer signature invalid" when the signature is absent, malformed, or does not
// verify (a malformed built-in key verifies nothing).
[[nodiscard]] std::expected<void, std::string> verify_installer_digest(
    std::string_view digest, std::optional<std::string_view> signature_base64,
    std::string_view public_key_base64);

}  // namespace orvik::shell
