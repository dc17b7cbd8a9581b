#include "context_thread.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "context/build_app_context.h"
#include "fatal.h"

namespace orvik::shell {
namespace {

struct ContextJob {
  fw::Assets assets;
  std::optional<fw::Context> context;
};

void* build_context(void* data) noexcept {
  auto* job = static_cast<ContextJob*>(data);
  try {
    job->context.emplace(orvik::context::build_app_context(std::move(job->assets)));
  } catch (const std::exception& error) {
    fatal(std::string("building the application context failed: ") + error.what());
  } catch (...) {
    fatal("building the application context failed");
  }
  return nullptr;
}

[[noreturn]] void thread_failed(int error) {
  fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
}

}  // namespace

fw::Context build_context_on_own_thread(fw::Assets assets) {
  ContextJob job{std::move(assets), std::nullopt};
  pthread_attr_t attributes;
  if (const int error = pthread_attr_init(&attributes); error != 0) thread_failed(error);
  int error = pthread_attr_setstacksize(&attributes, context_thread_stack_bytes);
  pthread_t thread{};
  if (error == 0) error = pthread_create(&thread, &attributes, &build_context, &job);
  pthread_attr_destroy(&attributes);
  if (error != 0) thread_failed(error);
  if (const int joined = pthread_join(thread, nullptr); joined != 0) {
    fatal(std::string("joining the context thread failed: ") + std::strerror(joined));
  }
  if (!job.context) fatal("the context thread ended without a context");
  return std::move(*job.context);
}

}  // namespace orvik::shell
