// The run's Secret Service, stopped (SIGSTOP) for as long as the handle lives: it stays on the
// bus and takes every call, but answers none, as a hung keyring does.
#pragma once

#include <sys/types.h>

namespace orvik::signin::test {

class StoppedSecretService {
 public:
  // Stops the process that owns org.freedesktop.secrets on the session bus; throws when
  // there is none.
  StoppedSecretService();
  StoppedSecretService(const StoppedSecretService&) = delete;
  StoppedSecretService& operator=(const StoppedSecretService&) = delete;
  ~StoppedSecretService();  // lets it go on

 private:
  pid_t pid_ = -1;
};

}  // namespace orvik::signin::test
