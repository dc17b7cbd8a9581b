#include "../../../src/main/commands/installer_signature.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace orvik::shell {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

const std::string key_dir = ORVIK_SOURCE_DIR "/tests/data/update-key/";

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string base64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(size));
  return out;
}

struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

Pkey test_private_key() {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen((key_dir + "test-private.pem").c_str(), "r"),
                                             &std::fclose);
  if (!file) return nullptr;
  return Pkey(PEM_read_PrivateKey(file.get(), nullptr, nullptr, nullptr));
}

Pkey fresh_key() {
  EVP_PKEY* key = nullptr;
  std::unique_ptr<EVP_PKEY_CTX, void (*)(EVP_PKEY_CTX*)> context(
      EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
  EVP_PKEY_keygen_init(context.get());
  EVP_PKEY_keygen(context.get(), &key);
  return Pkey(key);
}

// What the publisher does: Ed25519 over the SHA-256 digest of the file.
std::string sign_file(const std::string& path, EVP_PKEY* key) {
  const auto digest = sha256_of_file(path);
  if (!digest) return {};
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key);
  std::string signature(64, '\0');
  std::size_t size = signature.size();
  EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                 reinterpret_cast<const unsigned char*>(digest->data()), digest->size());
  return base64(signature);
}

class InstallerSignature : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = test_private_key();
    ASSERT_TRUE(key_);
    public_key_ = trimmed(read_file(key_dir + "test-public.b64"));
    installer_ = temp_.file("Setup.exe");
    write_file(installer_, std::string(3 << 20, 'M') + "end");  // spans several read blocks
    signature_ = sign_file(installer_, key_.get());
    ASSERT_FALSE(signature_.empty());
  }

  std::expected<void, std::string> verify(std::optional<std::string_view> signature) {
    return verify_installer_signature(installer_, signature, public_key_);
  }

  TempFolder temp_;
  Pkey key_;
  std::string public_key_;
  std::string installer_;
  std::string signature_;
};

TEST_F(InstallerSignature, AcceptsTheFileThePublisherSigned) {
  const auto verified = verify(signature_);
  EXPECT_TRUE(verified) << verified.error();
}

TEST_F(InstallerSignature, RefusesATamperedFile) {
  write_file(installer_, std::string(3 << 20, 'M') + "enD");
  EXPECT_EQ(verify(signature_).error(), "installer signature invalid");
}

TEST_F(InstallerSignature, RefusesASignatureOfAnotherKey) {
  const Pkey other = fresh_key();
  ASSERT_TRUE(other);
  EXPECT_EQ(verify(sign_file(installer_, other.get())).error(), "installer signature invalid");
}

TEST_F(InstallerSignature, RefusesMissingAndMalformedSignatures) {
  std::string flipped = signature_;
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  const std::optional<std::string> refused[] = {
      std::nullopt,
      "",
      "not base64 at all!",
      signature_.substr(0, signature_.size() - 4),  // too short
      signature_ + "AAAA",                           // too long
      signature_ + "\n",
      flipped,
  };
  for (const auto& signature : refused) {
    const std::optional<std::string_view> view =
        signature ? std::optional<std::string_view>(*signature) : std::nullopt;
    const auto verified = verify(view);
    ASSERT_FALSE(verified) << signature.value_or("(none)");
    EXPECT_EQ(verified.error(), "installer signature invalid");
  }
}

TEST_F(InstallerSignature, RefusesAMissingFile) {
  std::filesystem::remove(installer_);
  EXPECT_EQ(verify(signature_).error(), "installer signature invalid");
}

TEST_F(InstallerSignature, WithoutABuiltInKeyNothingVerifies) {
  EXPECT_EQ(verify_installer_signature(installer_, signature_, "").error(),
            "update verification not configured");
  EXPECT_EQ(verify_installer_signature(installer_, signature_, "c2hvcnQ=").error(),
            "installer signature invalid");
}

TEST(Sha256OfFile, MatchesTheKnownDigestOfAShortFile) {
  TempFolder temp;
  write_file(temp.file("abc"), "abc");
  const auto digest = sha256_of_file(temp.file("abc"));
  ASSERT_TRUE(digest);
  EXPECT_EQ(base64(*digest), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

}  // namespace
}  // namespace orvik::shell
