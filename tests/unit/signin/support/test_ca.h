// A certificate authority made for this test process, and the trust settings that point the
// sign-in client at it.
#pragma once

#include <filesystem>

namespace orvik::signin::test {

struct TestCa {
  std::filesystem::path ca_file;        // the CA that signed the server certificate
  std::filesystem::path ca_dir;         // the same CA as a hashed certificate directory
  std::filesystem::path other_ca_file;  // a CA that signed nothing we serve
  std::filesystem::path server_cert;    // for 127.0.0.1
  std::filesystem::path server_key;
};

// Made on first use with the openssl tool; removed when the process ends.
[[nodiscard]] const TestCa& test_ca();

// SSL_CERT_FILE = the test CA, SSL_CERT_DIR unset, and no proxy variables: clients built
// afterwards trust the fake server and talk to it directly.
void trust_test_ca();

}  // namespace orvik::signin::test
