/*
 * Checks verify_installer_digest against signatures made with the repository's test key, and the
 * Sha256 class underneath it. The fixture writes an installer and signs it once; verify() then
 * hashes the file anew and passes digest, signature and public key on. The refusal tests change
 * one of those three inputs and keep the others valid, so the error can be traced to that input.
 */
#include "../../../src/main/commands/installer_signature.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_signing.h"

namespace orvik::shell {
namespace {

using testing::base64;
using testing::fresh_key;
using testing::Pkey;
using testing::read_file;
using testing::sha256_of;
using testing::sign_file;
using testing::TempFolder;
using testing::test_private_key;
using testing::test_public_key;
using testing::write_file;

class InstallerSignature : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = test_private_key();
    ASSERT_TRUE(key_);
    public_key_ = test_public_key();
    installer_ = temp_.file("Setup.exe");
    write_file(installer_, std::string(3 << 20, 'M') + "end");  // spans several read blocks
    signature_ = sign_file(installer_, key_.get());
    ASSERT_FALSE(signature_.empty());
  }

  // Hashes the file at the time of the call, so a test that rewrites installer_ after SetUp
  // presents a digest which signature_ no longer covers.
  std::expected<void, std::string> verify(std::optional<std::string_view> signature,
                                          std::string_view public_key) {
    return verify_installer_digest(sha256_of(read_file(installer_)), signature, public_key);
  }
  std::expected<void, std::string> verify(std::optional<std::string_view> signature) {
    return verify(signature, public_key_);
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
  // The length is unchanged and only the last byte differs, which a hash that dropped the final
  // partial block would miss.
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
  // Swaps one base64 letter for another, so the text stays well formed and of the right length
  // while the signature bytes change.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  const std::optional<std::string> refused[] = {
      std::nullopt,         "",
      "not base64 at all!", signature_.substr(0, signature_.size() - 4),  // too short
      signature_ + "AAAA",                                                // too long
      signature_ + "\n",    flipped,
  };
  for (const auto& signature : refused) {
    // The view borrows from the array element, which outlives the call; nullopt has to stay
    // distinct from an empty string.
    const std::optional<std::string_view> view =
        signature ? std::optional<std::string_view>(*signature) : std::nullopt;
    const auto verified = verify(view);
    ASSERT_FALSE(verified) << signature.value_or("(none)");
    EXPECT_EQ(verified.error(), "installer signature invalid");
  }
}

TEST_F(InstallerSignature, WithoutABuiltInKeyNothingVerifies) {
  EXPECT_EQ(verify(signature_, "").error(), "update verification not configured");
  EXPECT_EQ(verify(signature_, "c2hvcnQ=").error(), "installer signature invalid");
}

TEST(Sha256, MatchesTheKnownDigestOfAShortText) {
  // The other tests compare Sha256 with itself through sha256_of; this published digest ties it to
  // the standard.
  EXPECT_EQ(base64(sha256_of("abc")), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

TEST(Sha256, FedInPiecesEqualsTheDigestOfTheWhole) {
  const std::string bytes = "abcdefghijklmnopqrstuvwxyz0123456789";
  auto hash = Sha256::start();
  ASSERT_TRUE(hash);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // An empty piece must leave the hash as it was; the three pieces of 0, 7 and 29 bytes make up
  // all 36.
  hash->add(data, 0);
  hash->add(data, 7);
  hash->add(data + 7, bytes.size() - 7);
  EXPECT_EQ(hash->finish(), sha256_of(bytes));
}

}  // namespace
}  // namespace orvik::shell
