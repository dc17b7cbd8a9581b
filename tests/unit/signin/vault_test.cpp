// The secret-store entry in a real Secret Service: one entry that every client finds by its
// two attributes, no entry versus a failing store, and a store that stays locked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "support/case_name.h"
#include "shared_record.h"
#include "signin_store.h"
#include "support/child_process.h"
#include "support/secret_text.h"
#include "support/signin_fixture.h"
#include "support/stopped_secret_service.h"
#include "vault.h"

namespace orvik::signin {
namespace {

using test::PrintTo;

using namespace std::chrono_literals;
using test::ChildProcess;
using test::same_secret;

const VaultKey KEY = vault_key();

// secret-tool, another client of the same Secret Service; its output and exit code.
std::pair<std::string, int> secret_tool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/usr/bin/secret-tool"};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildProcess tool(argv);
  std::string output;
  while (auto line = tool.read_line(30s)) output += *line + "\n";
  return {output, tool.wait()};
}

void lock_login_collection() {
  ChildProcess send({"/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets",
                     "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                     "array:objpath:/org/freedesktop/secrets/collection/login"});
  while (send.read_line(30s)) {
  }
  ASSERT_EQ(send.wait(), 0);
}

// The entries that answer to our two attributes, whoever filed them.
size_t entry_count() {
  const auto [listing, status] =
      secret_tool({"search", "--all", "service", "ir.orvik.desktop.signin", "account", "shared"});
  size_t entries = 0;
  for (size_t at = listing.find("[/"); at != std::string::npos; at = listing.find("[/", at + 1)) {
    ++entries;
  }
  return entries;
}

TEST(VaultKey, IsTheOneEntryOfTheEcosystem) {
  EXPECT_EQ(KEY, (VaultKey{"ir.orvik.desktop.signin", "shared"}));
}

TEST(Vault, NoEntryIsNoSecretAndDeletingItSucceeds) {
  const auto secret = vault_read(KEY);
  ASSERT_TRUE(secret) << secret.error();
  EXPECT_FALSE(*secret);
  EXPECT_TRUE(vault_delete(KEY));
}

TEST(Vault, StoresReplacesAndDeletesOneEntry) {
  ASSERT_TRUE(vault_store(KEY, "first"));
  ASSERT_TRUE(vault_store(KEY, "second"));
  const auto secret = vault_read(KEY);
  ASSERT_TRUE(secret && *secret);
  EXPECT_TRUE(same_secret(**secret, "second"));
  EXPECT_EQ(entry_count(), 1u) << "replacing must not leave a second entry";
  const auto [listing, status] = secret_tool({"search", "--all", "service", "ir.orvik.desktop.signin"});
  EXPECT_EQ(status, 0);
  EXPECT_NE(listing.find("label = Orvik"), std::string::npos);

  ASSERT_TRUE(vault_delete(KEY));
  const auto after = vault_read(KEY);
  ASSERT_TRUE(after);
  EXPECT_FALSE(*after);
}

TEST(Vault, OtherClientsFindTheEntryByItsTwoAttributes) {
  ASSERT_TRUE(vault_store(KEY, "from-us"));
  const auto [found, status] =
      secret_tool({"lookup", "service", "ir.orvik.desktop.signin", "account", "shared"});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(same_secret(found, "from-us\n"));
}

TEST(Vault, FindsAnEntryThatAnotherClientStored) {
  // secret-tool files it under a schema name of its own; the entry is still ours.
  const std::string command =
      "printf %s from-them | secret-tool store --label=other service ir.orvik.desktop.signin "
      "account shared";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto secret = vault_read(KEY);
  ASSERT_TRUE(secret && *secret);
  EXPECT_TRUE(same_secret(**secret, "from-them"));
  ASSERT_TRUE(vault_delete(KEY));
  const auto [found, status] =
      secret_tool({"lookup", "service", "ir.orvik.desktop.signin", "account", "shared"});
  EXPECT_NE(status, 0) << "the other client's entry must be gone too";
}

TEST(Vault, StoringOverAnotherClientsEntryLeavesOneEntryWithOurSecret) {
  ASSERT_EQ(std::system("printf %s theirs | secret-tool store --label=other service "
                        "ir.orvik.desktop.signin account shared"),
            0);
  ASSERT_TRUE(vault_store(KEY, "ours"));
  EXPECT_EQ(entry_count(), 1u);
  const auto [found, status] =
      secret_tool({"lookup", "service", "ir.orvik.desktop.signin", "account", "shared"});
  EXPECT_TRUE(same_secret(found, "ours\n"));
  const auto secret = vault_read(KEY);
  ASSERT_TRUE(secret && *secret);
  EXPECT_TRUE(same_secret(**secret, "ours"));
}

TEST(Vault, ALockedStoreFailsWithoutPromptingWhenNoDesktopIsThere) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ASSERT_TRUE(vault_store(KEY, "kept"));
  lock_login_collection();
  const auto read = vault_read(KEY);
  EXPECT_FALSE(read);
  EXPECT_FALSE(vault_store(KEY, "replaced"));
  EXPECT_FALSE(vault_delete(KEY));
}

TEST(Vault, ALockedStoreIsNotMistakenForNoEntry) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  lock_login_collection();
  EXPECT_FALSE(vault_read(KEY));
}

// A Secret Service that takes calls but answers none: each operation gives up within its time
// limit (5 s), far below the bus's own 25 s per call, and reports a failure, never "no entry".
struct SilentStoreCase {
  std::string name;
  bool connected_before;  // whether this process has talked to the service before it stopped
  std::function<bool()> operation;  // true when it succeeded
};

class SilentStore : public testing::TestWithParam<SilentStoreCase> {};

TEST_P(SilentStore, FailsWithinTheTimeLimit) {
  if (GetParam().connected_before) {
    ASSERT_TRUE(vault_store(KEY, "kept"));
  }
  const test::StoppedSecretService stopped;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(GetParam().operation());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentStore,
    testing::Values(
        SilentStoreCase{"first_call_reads", false, [] { return vault_read(KEY).has_value(); }},
        SilentStoreCase{"read", true, [] { return vault_read(KEY).has_value(); }},
        SilentStoreCase{"store", true, [] { return vault_store(KEY, "new").has_value(); }},
        SilentStoreCase{"delete", true, [] { return vault_delete(KEY).has_value(); }}),
    [](const auto& info) { return info.param.name; });

// Whether or not the process had a connection when the service fell silent, a given-up call
// leaves nothing behind that keeps the next ones from working.
class SilentStoreRecovery : public testing::TestWithParam<bool> {};

TEST_P(SilentStoreRecovery, IsReachedAgainOnceItAnswers) {
  if (GetParam()) {
    ASSERT_TRUE(vault_store(KEY, "before"));
  }
  {
    const test::StoppedSecretService stopped;
    EXPECT_FALSE(vault_read(KEY));
  }
  ASSERT_TRUE(vault_store(KEY, "after"));
  const auto secret = vault_read(KEY);
  ASSERT_TRUE(secret && *secret) << (secret ? "no entry" : secret.error());
  EXPECT_TRUE(same_secret(**secret, "after"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentStoreRecovery, testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "connected_before" : "first_call");
                         });

class SharedRecordInVault : public test::SigninFixture {};

TEST_F(SharedRecordInVault, ARecordWrittenIsTheRecordRead) {
  const auto record = new_shared_record("u_42", "abcdefghijklmnop");
  ASSERT_TRUE(record);
  ASSERT_TRUE(vault_store(store.vault, shared_record_to_json(*record)));
  EXPECT_EQ(stored_record(), record);
}

struct StoredSecretCase {
  std::string name;
  std::string secret;
  bool is_record;
};

class SecretInVault : public test::SigninFixture,
                      public testing::WithParamInterface<StoredSecretCase> {};

TEST_P(SecretInVault, ReadsAsTheRecordOrNoRecordButNeverAsAnError) {
  ASSERT_TRUE(vault_store(store.vault, GetParam().secret));
  const auto record = read_shared_record(store);
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(record->has_value(), GetParam().is_record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecretInVault,
    testing::Values(
        StoredSecretCase{"array", R"([1,"u_42","abcdefghijklmnop",5])", true},
        StoredSecretCase{"extra_key", R"({"v":1,"user_id":"u","refresh_token":"abcdefghijklmnop","updated_at":5,"more":true})", true},
        StoredSecretCase{"version_two", R"({"v":2,"user_id":"u","refresh_token":"abcdefghijklmnop","updated_at":5})", false},
        StoredSecretCase{"without_v", R"({"user_id":"u","refresh_token":"abcdefghijklmnop","updated_at":5})", false},
        StoredSecretCase{"not_json", "refresh=abc", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(SharedRecordInVault, NoEntryIsNoRecord) {
  const auto record = read_shared_record(store);
  ASSERT_TRUE(record);
  EXPECT_FALSE(*record);
}

TEST_F(SharedRecordInVault, ASecretThatIsNotUtf8IsAnError) {
  ASSERT_TRUE(vault_store(store.vault, "{\"v\":1,\"user_id\":\"\xFF\"}"));
  EXPECT_FALSE(read_shared_record(store));
}

}  // namespace
}  // namespace orvik::signin
