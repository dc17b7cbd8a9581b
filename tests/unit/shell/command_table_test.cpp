// The dispatcher: which names it handles, and how inline and task commands answer.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "main/command_table.h"
#include "main/dispatch_command.h"

namespace orvik::shell {
namespace {

using namespace std::chrono_literals;

struct Answer {
  std::promise<fw::InvokeResult> result;
  std::promise<std::thread::id> thread;
};

// A request as a page outside any window would make it, answered into `answer`.
fw::InvokeRequest request_for(std::string command, fw::Json args, std::shared_ptr<Answer> answer) {
  fw::Responder responder([answer](fw::InvokeResult result) {
    answer->thread.set_value(std::this_thread::get_id());
    answer->result.set_value(std::move(result));
  });
  return fw::InvokeRequest{std::move(command), std::move(args), std::move(responder), std::nullopt,
                           fw::App(nullptr), nullptr};
}

TEST(CommandTable, HoldsTheSeventeenOwnCommandsWithTheirRunModes) {
  const std::pair<std::string_view, RunMode> expected[] = {
      {"tts_stop", RunMode::inline_call},
      {"tts_speak", RunMode::inline_call},
      {"tts_available", RunMode::inline_call},
      {"orvik_gate_open", RunMode::inline_call},
      {"orvik_gate_show", RunMode::inline_call},
      {"orvik_app_ready", RunMode::inline_call},
      {"orvik_open_app_window", RunMode::inline_call},
      {"orvik_update_begin", RunMode::inline_call},
      {"orvik_update_chunk", RunMode::inline_call},
      {"orvik_update_install", RunMode::inline_call},
      {"orvik_signin_state", RunMode::inline_call},
      {"orvik_window_ctl", RunMode::task},
      {"orvik_open_window", RunMode::task},
      {"orvik_signin_mint", RunMode::task},
      {"orvik_signin_share", RunMode::task},
      {"orvik_signin_forget", RunMode::task},
      {"orvik_signin_forget_here", RunMode::task},
  };
  for (const auto& [name, mode] : expected) {
    const CommandRow* row = find_command(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_EQ(row->mode, mode) << name;
    EXPECT_NE(row->run, nullptr) << name;
  }
  EXPECT_EQ(command_table().size(), std::size(expected));
}

TEST(DispatchCommand, LeavesNamesThatAreNotExactlyOwnCommands) {
  for (const char* name : {"TTS_STOP", "tts_stop ", " tts_stop", "tts_sto", "tts_stopx", "",
                           "tiro_devtools", "tiro_private_window", "tiro_set_options",
                           "plugin:window|title"}) {
    auto answer = std::make_shared<Answer>();
    auto future = answer->result.get_future();
    auto request = request_for(name, fw::Json::object(), answer);
    EXPECT_FALSE(dispatch_command(std::move(request))) << name;
    EXPECT_EQ(request.command, name) << "an unhandled request is left to the framework";
    EXPECT_EQ(future.wait_for(0ms), std::future_status::timeout) << name << " was answered";
  }
}

TEST(DispatchCommand, InlineCommandHasAnsweredOnTheCallingThreadWhenItReturns) {
  // The first argument that cannot be read ends the command: no speech is cancelled or started.
  auto answer = std::make_shared<Answer>();
  auto result = answer->result.get_future();
  auto thread = answer->thread.get_future();
  ASSERT_TRUE(dispatch_command(request_for("tts_speak", {{"lang", "fa"}}, answer)));
  ASSERT_EQ(result.wait_for(0ms), std::future_status::ready);
  EXPECT_EQ(thread.get(), std::this_thread::get_id());
  const auto answered = result.get();
  ASSERT_FALSE(answered.has_value());
  EXPECT_NE(answered.error().find("missing required key"), std::string::npos) << answered.error();
  EXPECT_NE(answered.error().find("text"), std::string::npos) << answered.error();
}

TEST(DispatchCommand, TaskCommandAnswersLaterFromTheRuntime) {
  // Without a calling window the task's first reader refuses it.
  auto answer = std::make_shared<Answer>();
  auto result = answer->result.get_future();
  auto thread = answer->thread.get_future();
  ASSERT_TRUE(dispatch_command(request_for("orvik_window_ctl", {{"op", "size"}}, answer)));
  ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
  EXPECT_NE(thread.get(), std::this_thread::get_id());
  EXPECT_FALSE(result.get().has_value());
}

}  // namespace
}  // namespace orvik::shell
