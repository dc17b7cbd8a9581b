#include "support/connect_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

namespace orvik::signin::test {
namespace {

constexpr int POLL_MS = 50;  // how often a waiting thread looks at the stop flag

sockaddr_in loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  return address;
}

bool readable(int fd, const std::atomic<bool>& stopping) {
  while (!stopping) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, POLL_MS) > 0) return true;
  }
  return false;
}

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// "CONNECT host:port HTTP/1.1" -> "host:port"; empty for anything else.
std::string connect_target(std::string_view head) {
  constexpr std::string_view method = "CONNECT ";
  if (!head.starts_with(method)) return {};
  head.remove_prefix(method.size());
  return std::string(head.substr(0, head.find(' ')));
}

int connect_loopback(const std::string& target) {
  const auto colon = target.rfind(':');
  if (target.substr(0, colon) != "127.0.0.1") return -1;  // this proxy reaches loopback only
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = loopback(std::stoi(target.substr(colon + 1)));
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void relay(int a, int b, const std::atomic<bool>& stopping) {
  char buffer[4096];
  while (!stopping) {
    pollfd ends[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    if (::poll(ends, 2, POLL_MS) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if ((ends[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t got = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
      if (got <= 0 || !send_all(ends[1 - i].fd, {buffer, static_cast<std::size_t>(got)})) return;
    }
  }
}

}  // namespace

ConnectProxy::ConnectProxy() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = loopback(0);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    throw std::runtime_error("the proxy cannot listen");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { accept_loop(); });
}

ConnectProxy::~ConnectProxy() {
  stopping_ = true;
  acceptor_.join();
  for (auto& relay_thread : relays_) relay_thread.join();
  ::close(listener_);
}

std::string ConnectProxy::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> ConnectProxy::tunnels() const {
  const std::lock_guard lock(mutex_);
  return tunnels_;
}

void ConnectProxy::accept_loop() {
  while (readable(listener_, stopping_)) {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    const std::lock_guard lock(mutex_);
    relays_.emplace_back([this, client] { tunnel(client); });
  }
}

void ConnectProxy::tunnel(int client) {
  std::string head;
  char buffer[1024];
  while (head.find("\r\n\r\n") == std::string::npos && readable(client, stopping_)) {
    const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  const std::string target = connect_target(head);
  {
    const std::lock_guard lock(mutex_);
    tunnels_.push_back(target);
  }
  const int upstream = target.empty() ? -1 : connect_loopback(target);
  if (upstream < 0) {
    (void)send_all(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
  } else if (send_all(client, "HTTP/1.1 200 Connection established\r\n\r\n")) {
    relay(client, upstream, stopping_);
  }
  if (upstream >= 0) ::close(upstream);
  ::close(client);
}

}  // namespace orvik::signin::test
