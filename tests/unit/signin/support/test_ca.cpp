#include "support/test_ca.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/temp_dir.h"

extern char** environ;

namespace orvik::signin::test {
namespace {

void run_cert_script(const std::filesystem::path& dir) {
  const std::string script = std::string(ORVIK_SOURCE_DIR) + "/tests/unit/signin/support/make-test-certs.sh";
  const std::string target = dir.string();
  char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>(script.c_str()),
                  const_cast<char*>(target.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0) {
    throw std::runtime_error("cannot start the certificate script");
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the certificate script failed");
  }
}

struct CaHolder {
  TempDir dir;
  TestCa ca;
  CaHolder() {
    run_cert_script(dir.path());
    ca = {dir / "ca.pem", dir / "ca-dir", dir / "other-ca.pem", dir / "server.pem",
          dir / "server.key"};
  }
};

}  // namespace

const TestCa& test_ca() {
  static const CaHolder holder;
  return holder.ca;
}

void trust_test_ca() {
  ::setenv("SSL_CERT_FILE", test_ca().ca_file.c_str(), 1);
  ::unsetenv("SSL_CERT_DIR");
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                           "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
    ::unsetenv(name);
  }
}

}  // namespace orvik::signin::test
