// What start-up does before the framework: the command-line modes it recognises, the WebKit
// defaults it writes and the arguments it refuses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "main/context_thread.h"
#include "main/process_arguments.h"
#include "main/signin_modes.h"
#include "main/webkit_environment.h"

namespace orvik::shell {
namespace {

TEST(SigninModes, WholeArgumentsInAnyPositionStateWins) {
  using M = std::optional<SigninMode>;
  const std::pair<std::vector<std::string>, M> cases[] = {
      {{"orvik-lumeno"}, std::nullopt},
      {{"orvik-lumeno", "--orvik-signin-state"}, SigninMode::state},
      {{"orvik-lumeno", "--orvik-signout"}, SigninMode::sign_out},
      {{"orvik-lumeno", "--orvik-signout", "--orvik-signin-state"}, SigninMode::state},
      {{"orvik-lumeno", "--orvik-signin-state", "--orvik-signout"}, SigninMode::state},
      {{"orvik-lumeno", "https://x/", "x", "--orvik-signout"}, SigninMode::sign_out},
      {{"--orvik-signout"}, SigninMode::sign_out},  // the program name counts like the rest
      {{"orvik-lumeno", "--orvik-signout=1"}, std::nullopt},
      {{"orvik-lumeno", "--ORVIK-SIGNOUT"}, std::nullopt},
      {{"orvik-lumeno", "--orvik-signout "}, std::nullopt},
      {{"orvik-lumeno", "--orvik-signin-stat"}, std::nullopt},
      {{"orvik-lumeno", "-orvik-signin-state"}, std::nullopt},
  };
  for (const auto& [args, expected] : cases) {
    EXPECT_EQ(signin_mode_of(args), expected) << args.back();
  }
}

TEST(WebkitEnvironment, SetsUnsetVariablesAndKeepsSetOnes) {
  ::unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
  ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "", 1);
  apply_webkit_environment_defaults();
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "1");
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE"), "");

  ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "0", 1);
  ::unsetenv("WEBKIT_DISABLE_COMPOSITING_MODE");
  apply_webkit_environment_defaults();
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), "0");
  EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_COMPOSITING_MODE"), "1");
}

TEST(ProcessArguments, KeepsUtf8ArgumentsInOrder) {
  char program[] = "orvik-lumeno";
  char persian[] = "\xd9\x84\xd9\x88\xd9\x85\xd9\x86\xd9\x88";
  char empty[] = "";
  char* argv[] = {program, persian, empty, nullptr};
  EXPECT_EQ(collect_arguments(3, argv), (std::vector<std::string>{program, persian, empty}));
}

TEST(ProcessArgumentsDeathTest, AnArgumentThatIsNotUtf8IsFatal) {
  char program[] = "orvik-lumeno";
  char fine[] = "https://x/";
  char broken[] = "caf\xe9";
  char* argv[] = {program, fine, broken, nullptr};
  EXPECT_DEATH((void)collect_arguments(3, argv), "not valid UTF-8");
}

}  // namespace
}  // namespace orvik::shell

namespace orvik::shell {
namespace {

TEST(ContextThread, BuildsTheContextFromTheAssetsHandedIn) {
  fw::Assets assets;
  assets.add("/index.html", "<!doctype html>");
  assets.add("/marker.txt", "handed in");
  const fw::Context context = build_context_on_own_thread(std::move(assets));
  EXPECT_EQ(context.config.product_name, "Orvik-lumeno");
  EXPECT_EQ(context.assets.paths(), (std::vector<std::string>{"/index.html", "/marker.txt"}));
}

}  // namespace
}  // namespace orvik::shell
