/*
 * Computes SHA-256 digests piece by piece and checks an Ed25519 signature over such a digest. A
 * Sha256 comes from start, takes its data through add and gives the result once through finish.
 * verify_installer_digest decodes key and signature to their exact raw sizes before OpenSSL sees
 * them, and reports every failure after the empty-key check with the same error.
 */
#include "installer_signature.h"

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <vector>

namespace orvik::shell {
namespace {

constexpr std::size_t public_key_bytes = 32;
constexpr std::size_t signature_bytes = 64;

std::unexpected<std::string> invalid_signature() {
  return std::unexpected(std::string("installer signature invalid"));
}

struct PkeyFree {
  void operator()(EVP_PKEY* key) const noexcept { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Strict standard base64 of exactly `expected_size` bytes: alphabet only, "=" padding optional
// but nothing after it, no stray bits.
std::optional<std::vector<unsigned char>> decode_exact_base64(std::string_view text,
                                                              std::size_t expected_size) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  std::vector<unsigned char> out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z')
      value = c - 'A';
    else if (c >= 'a' && c <= 'z')
      value = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      value = c - '0' + 52;
    else if (c == '+')
      value = 62;
    else if (c == '/')
      value = 63;
    if (value < 0) return std::nullopt;
    // Fewer than eight bits are left over between characters, so the buffer never overflows. "TWE"
    // (19, 22, 4): 19 and 22 make 1238, which yields 77 and keeps 6; 6 and 4 make 388, which
    // yields 97 and keeps 0.
    buffer = buffer << 6 | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>(buffer >> bits));
      buffer &= (1u << bits) - 1;
    }
  }
  // Leftover bits must be zero, so that "TWF" is not accepted as another spelling of "TWE".
  if (buffer != 0 || out.size() != expected_size) return std::nullopt;
  return out;
}

}  // namespace

void MdContextFree::operator()(EVP_MD_CTX* context) const noexcept { EVP_MD_CTX_free(context); }

std::expected<Sha256, std::string> Sha256::start() {
  MdContext context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    return std::unexpected(std::string("digest unavailable"));
  }
  return Sha256(std::move(context));
}

void Sha256::add(const unsigned char* bytes, std::size_t size) {
  EVP_DigestUpdate(context_.get(), bytes, size);
}

// Finalizing ends the computation, so nothing may be added afterwards. The string holds raw bytes,
// not hex, and may contain nulls.
std::expected<std::string, std::string> Sha256::finish() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digest_size = 0;
  if (EVP_DigestFinal_ex(context_.get(), digest.data(), &digest_size) != 1) {
    return std::unexpected(std::string("digest unavailable"));
  }
  return std::string(reinterpret_cast<const char*>(digest.data()), digest_size);
}

std::expected<void, std::string> verify_installer_digest(
    std::string_view digest, std::optional<std::string_view> signature_base64,
    std::string_view public_key_base64) {
  // Checked first, so a missing key is reported as such even when the signature is missing too.
  if (public_key_base64.empty()) {
    return std::unexpected(std::string("update verification not configured"));
  }
  const auto key_bytes = decode_exact_base64(public_key_base64, public_key_bytes);
  if (!key_bytes) return invalid_signature();
  if (!signature_base64) return invalid_signature();
  const auto signature = decode_exact_base64(*signature_base64, signature_bytes);
  if (!signature) return invalid_signature();

  const Pkey key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key_bytes->data(), key_bytes->size()));
  if (!key) return invalid_signature();
  MdContext context(EVP_MD_CTX_new());
  // Ed25519 does its own hashing, so no digest type is given; the message it verifies is the
  // digest's bytes, not the file.
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
    return invalid_signature();
  }
  const int verified =
      EVP_DigestVerify(context.get(), signature->data(), signature->size(),
                       reinterpret_cast<const unsigned char*>(digest.data()), digest.size());
  // Only 1 means a match; 0 is a mismatch and a negative value an error, and both are refused.
  if (verified != 1) return invalid_signature();
  return {};
}

}  // namespace orvik::shell
