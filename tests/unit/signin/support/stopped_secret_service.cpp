#include "support/stopped_secret_service.h"

#include <signal.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "support/child_process.h"

namespace orvik::signin::test {
namespace {

// The bus daemon answers this itself, so it works while the service is stopped as well.
pid_t secret_service_pid() {
  ChildProcess send({"/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                     "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
                     "string:org.freedesktop.secrets"});
  std::string reply;
  while (const auto line = send.read_line(std::chrono::seconds(10))) reply += *line;
  const auto at = reply.find("uint32 ");
  if (send.wait() != 0 || at == std::string::npos) {
    throw std::runtime_error("no Secret Service on the session bus");
  }
  return static_cast<pid_t>(std::stol(reply.substr(at + 7)));
}

}  // namespace

StoppedSecretService::StoppedSecretService() : pid_(secret_service_pid()) {
  if (::kill(pid_, SIGSTOP) != 0) throw std::runtime_error("the Secret Service cannot be stopped");
}

StoppedSecretService::~StoppedSecretService() { ::kill(pid_, SIGCONT); }

}  // namespace orvik::signin::test
