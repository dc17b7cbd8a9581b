// A sign-in job's end as its command sees it: the result, or "worker" when the job was lost.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

#include "signin/signin_job.h"

namespace orvik::shell {
namespace {

using namespace std::chrono_literals;

SigninJobResult ended_with(SigninJob job) {
  auto promise = std::make_shared<std::promise<SigninJobResult>>();
  auto future = promise->get_future();
  start_signin_job(std::move(job), [promise](SigninJobResult result) { promise->set_value(std::move(result)); });
  EXPECT_EQ(future.wait_for(30s), std::future_status::ready);
  return future.get();
}

TEST(SigninJob, PassesTheJobsResultOn) {
  EXPECT_EQ(ended_with([] { return SigninJobResult(true); }), SigninJobResult(true));
  EXPECT_EQ(ended_with([] { return SigninJobResult(false); }), SigninJobResult(false));
  EXPECT_EQ(ended_with([] { return SigninJobResult(std::unexpected("busy")); }),
            SigninJobResult(std::unexpected("busy")));
}

TEST(SigninJob, AJobThatEndsWithoutAResultIsAnsweredWorker) {
  EXPECT_EQ(ended_with([]() -> SigninJobResult { throw std::runtime_error("lost"); }),
            SigninJobResult(std::unexpected("worker")));
}

}  // namespace
}  // namespace orvik::shell
