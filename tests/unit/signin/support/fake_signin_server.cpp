#include "support/fake_signin_server.h"

#include <httplib.h>

#include <stdexcept>

#include "support/test_ca.h"

namespace orvik::signin::test {

FakeSigninServer::FakeSigninServer() {
  trust_test_ca();
  const TestCa& ca = test_ca();
  server_ = std::make_unique<httplib::SSLServer>(ca.server_cert.c_str(), ca.server_key.c_str());
  if (!server_->is_valid()) throw std::runtime_error("the fake server cannot load its certificate");
  server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest seen{request.method,
                         request.path,
                         request.body,
                         request.get_header_value("Authorization"),
                         request.has_header("Authorization"),
                         request.get_header_value("Content-Type"),
                         request.get_header_value("User-Agent")};
    ScriptedReply reply{404, "", ScriptedReply::Shape::whole};
    handle(seen, reply);
    response.status = reply.status;
    switch (reply.shape) {
      case ScriptedReply::Shape::whole:
        response.set_content(reply.body, "application/json");
        break;
      case ScriptedReply::Shape::stalled_body: {
        const std::string half = reply.body.substr(0, reply.body.size() / 2);
        response.set_content_provider(
            reply.body.size(), "application/json",
            [this, half](size_t offset, size_t, httplib::DataSink& sink) {
              if (offset == 0) sink.write(half.data(), half.size());
              wait_until_stopping();
              return false;
            });
        break;
      }
      case ScriptedReply::Shape::silent:
        wait_until_stopping();
        break;
    }
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the fake server cannot bind");
  listener_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() before the loop runs would be lost, and the loop would then never end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      server_->stop();
      listener_.join();
      throw std::runtime_error("the fake server does not start");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

FakeSigninServer::~FakeSigninServer() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stopping_changed_.notify_all();
  server_->stop();
  if (listener_.joinable()) listener_.join();
}

void FakeSigninServer::handle(const ReceivedRequest& request, ScriptedReply& reply) {
  const std::lock_guard lock(mutex_);
  received_.push_back(request);
  if (const auto found = replies_.find(request.path); found != replies_.end()) reply = found->second;
}

void FakeSigninServer::wait_until_stopping() {
  std::unique_lock lock(mutex_);
  stopping_changed_.wait(lock, [this] { return stopping_; });
}

void FakeSigninServer::answer(std::string path, ScriptedReply reply) {
  const std::lock_guard lock(mutex_);
  replies_.insert_or_assign(std::move(path), std::move(reply));
}

std::string FakeSigninServer::base_url() const {
  return "https://127.0.0.1:" + std::to_string(port_);
}

std::vector<ReceivedRequest> FakeSigninServer::received() const {
  const std::lock_guard lock(mutex_);
  return received_;
}

std::vector<ReceivedRequest> FakeSigninServer::received(std::string_view path) const {
  std::vector<ReceivedRequest> matching;
  for (auto& request : received()) {
    if (request.path == path) matching.push_back(std::move(request));
  }
  return matching;
}

}  // namespace orvik::signin::test
