// A store on a private sign-in directory that talks to a fake server, for the tests that run
// against a real Secret Service.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "shared_record.h"
#include "signin_store.h"
#include "support/fake_signin_server.h"
#include "support/temp_dir.h"
#include "vault.h"

namespace orvik::signin::test {

class SigninFixture : public testing::Test {
 protected:
  TempDir temp;
  std::filesystem::path dir = temp / "signin";
  FakeSigninServer server;
  SigninStore store = make_signin_store(dir, server.base_url());

  void put_record(const std::string& user_id, const std::string& refresh_token,
                  std::int64_t updated_at = 1) {
    const SharedRecord record{1, user_id, refresh_token, updated_at};
    ASSERT_TRUE(vault_store(store.vault, shared_record_to_json(record)));
  }

  // The record in the secret store now; fails the test when the store cannot be read.
  std::optional<SharedRecord> stored_record() {
    auto record = read_shared_record(store);
    EXPECT_TRUE(record) << record.error();
    return record ? *record : std::nullopt;
  }

  [[nodiscard]] bool lock_file_exists() const {
    return std::filesystem::exists(std::filesystem::symlink_status(dir / "device.lock"));
  }
};

}  // namespace orvik::signin::test
