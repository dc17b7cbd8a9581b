// A local HTTPS sign-in server for tests: answers each path as scripted, records what it got.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace orvik::signin::test {

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::string authorization;  // empty when absent
  bool has_authorization = false;
  std::string content_type;
  std::string user_agent;
};

struct ScriptedReply {
  enum class Shape {
    whole,         // status, headers and body at once
    stalled_body,  // status and headers, the first half of the body, then nothing
    silent,        // nothing at all: the request is never answered
  };
  int status = 200;
  std::string body;
  Shape shape = Shape::whole;
};

class FakeSigninServer {
 public:
  // Listens on 127.0.0.1 on a free port with a certificate of the test CA, and makes clients
  // built afterwards trust it (trust_test_ca). Unscripted paths answer 404.
  FakeSigninServer();
  FakeSigninServer(const FakeSigninServer&) = delete;
  FakeSigninServer& operator=(const FakeSigninServer&) = delete;
  ~FakeSigninServer();

  void answer(std::string path, ScriptedReply reply);
  void answer_json(std::string path, int status, std::string body) {
    answer(std::move(path), {status, std::move(body), ScriptedReply::Shape::whole});
  }

  // "https://127.0.0.1:<port>"
  [[nodiscard]] std::string base_url() const;
  [[nodiscard]] std::vector<ReceivedRequest> received() const;
  [[nodiscard]] std::vector<ReceivedRequest> received(std::string_view path) const;

 private:
  void handle(const ReceivedRequest& request, ScriptedReply& reply);
  void wait_until_stopping();

  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread listener_;
  mutable std::mutex mutex_;
  std::condition_variable stopping_changed_;
  bool stopping_ = false;
  std::map<std::string, ScriptedReply, std::less<>> replies_;
  std::vector<ReceivedRequest> received_;
};

}  // namespace orvik::signin::test
