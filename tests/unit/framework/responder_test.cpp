/*
 * Tests that a request gets exactly one answer however many copies of its responder exist, which
 * thread answers, or whether all copies are dropped unanswered. The sinks collect into an Answers
 * object, which is read after the responders' scope has closed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/app/invoke.h"

namespace fw {
namespace {

// The sink keeps a pointer to this object, so it has to outlive every copy of the responder. The
// lock is there because an answer may come from any of the racing threads.
struct Answers {
  std::mutex mutex;
  std::vector<InvokeResult> results;
  Responder::Sink sink() {
    return [this](InvokeResult result) {
      std::scoped_lock lock(mutex);
      results.push_back(std::move(result));
    };
  }
};

TEST(Responder, AnswersOnceWhicheverCopyAnswersFirst) {
  Answers answers;
  {
    Responder responder(answers.sink());
    const Responder copy = responder;
    EXPECT_FALSE(copy.answered());
    copy.resolve(Json(1));
    responder.reject("late");
    responder.resolve(Json(2));
    EXPECT_TRUE(responder.answered());
  }
  ASSERT_EQ(answers.results.size(), 1u);
  EXPECT_EQ(answers.results[0].value(), Json(1));
}

TEST(Responder, DroppingTheLastCopyUnansweredAnswersAnError) {
  Answers answers;
  {
    Responder responder(answers.sink());
    Responder copy = responder;
    responder = Responder();  // one copy gone: nothing yet
    EXPECT_TRUE(answers.results.empty());
  }
  ASSERT_EQ(answers.results.size(), 1u);
  EXPECT_EQ(answers.results[0].error(), kDroppedAnswer);
}

TEST(Responder, ManyThreadsRacingStillAnswerOnce) {
  Answers answers;
  {
    Responder responder(answers.sink());
    // Declared after the responder, so the threads are joined first at the end of the scope and
    // all 16 attempts are over before the answers are counted.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 16; ++i)
      threads.emplace_back([responder, i] { responder.resolve(Json(i)); });
  }
  EXPECT_EQ(answers.results.size(), 1u);
}

TEST(Responder, AThrowingSinkDoesNotEscape) {
  Responder responder([](InvokeResult) { throw std::runtime_error("sink failed"); });
  EXPECT_NO_THROW(responder.resolve(Json(nullptr)));
}

}  // namespace
}  // namespace fw
