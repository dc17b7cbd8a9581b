// Signing installers the way the publisher does, with the test key pair of the repository.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <memory>
#include <string>

#include "../../../src/main/commands/installer_signature.h"
#include "temp_folder.h"

namespace orvik::shell::testing {

// ORVIK_SOURCE_DIR must be a string literal, as it is joined to the next one at compile time.
inline const std::string update_key_dir = ORVIK_SOURCE_DIR "/tests/data/update-key/";

// Needs four characters for every three bytes begun, plus the NUL that EVP_EncodeBlock writes: 64
// bytes take 88 + 1, and the resize drops the NUL again.
inline std::string base64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(size));
  return out;
}

// A deleter type, unlike a function pointer, lets Pkey be default constructed, which the fixtures
// rely on for their members.
struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

inline std::string test_public_key() {
  std::string text = read_file(update_key_dir + "test-public.b64");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Null both when the file cannot be opened and when it holds no readable key; sign_file turns a
// null key into an empty signature.
inline Pkey test_private_key() {
  std::unique_ptr<FILE, int (*)(FILE*)> file(
      std::fopen((update_key_dir + "test-private.pem").c_str(), "r"), &std::fclose);
  if (!file) return nullptr;
  return Pkey(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr));
}

// Makes a new Ed25519 key unrelated to the repository's pair. The raw pointer passes to Pkey,
// which frees it.
inline Pkey fresh_key() {
  EVP_PKEY* key = nullptr;
  std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> context(
      EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
  EVP_PKEY_keygen_init(context.get());
  EVP_PKEY_keygen(context.get(), &key);
  return Pkey(key);
}

// The SHA-256 digest of `bytes`; empty when it could not be made.
inline std::string sha256_of(const std::string& bytes) {
  auto hash = Sha256::start();
  if (!hash) return {};
  hash->add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return hash->finish().value_or(std::string());
}

// Base64 of the Ed25519 signature of the file's SHA-256 digest; empty when anything failed.
inline std::string sign_file(const std::string& path, EVP_PKEY* key) {
  const auto digest = sha256_of(read_file(path));
  if (digest.empty() || key == nullptr) return {};
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // An Ed25519 signature has a fixed length of 64 bytes.
  std::string signature(64, '\0');
  std::size_t size = signature.size();
  // No digest type is named because Ed25519 hashes internally and OpenSSL signs with it only in
  // one shot. The message signed is the 32-byte digest of the file, not the file itself.
  if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1 ||
      EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(digest.data()), digest.size()) != 1) {
    return {};
  }
  return base64(signature);
}

}  // namespace orvik::shell::testing
