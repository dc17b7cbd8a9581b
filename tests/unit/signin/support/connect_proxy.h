// A local HTTP proxy for tests that tunnels CONNECT requests and records where they went.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvik::signin::test {

class ConnectProxy {
 public:
  // Listens on 127.0.0.1 on a free port; each CONNECT is answered "200" and relayed both ways.
  ConnectProxy();
  ConnectProxy(const ConnectProxy&) = delete;
  ConnectProxy& operator=(const ConnectProxy&) = delete;
  ~ConnectProxy();

  // "http://127.0.0.1:<port>", the form the proxy variables take.
  [[nodiscard]] std::string url() const;
  // The "host:port" of every CONNECT received, in order.
  [[nodiscard]] std::vector<std::string> tunnels() const;

 private:
  void accept_loop();
  void tunnel(int client);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::string> tunnels_;
  std::vector<std::thread> relays_;
};

}  // namespace orvik::signin::test
