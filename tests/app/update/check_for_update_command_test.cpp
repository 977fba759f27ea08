// check_for_update as the interface and scripts call it, against the
// configured site, which the test build never resolves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <future>
#include <string>
#include <thread>

#include "app/update/update_command.hpp"
#include "app/update/build_settings.hpp"

namespace quillet {
namespace {

// Taking the host from update_host() keeps the expectation in step with whatever site the build is
// configured with. Callers match only this prefix, since the text after the colon gives the reason
// and may differ between machines.
std::string unreachable_prefix() { return "couldn't reach " + std::string(update_host()) + ": "; }

TEST(CheckForUpdateCommand, AnswersFromAWorkerThreadAndIgnoresArguments) {
  Dispatcher dispatcher;
  install_update_commands(dispatcher);
  // Carries the reply and the id of the thread that ran the callback back to the test thread.
  // answer.get() blocks until the callback has set the value, so no other waiting is needed.
  std::promise<std::pair<CommandReply, std::thread::id>> answered;
  auto answer = answered.get_future();
  auto args = parse_json(R"({"unexpected":true})");
  ASSERT_TRUE(args.ok());
  dispatcher.dispatch("check_for_update", *args, [&answered](CommandReply reply) {
    answered.set_value({std::move(reply), std::this_thread::get_id()});
  });
  const auto [reply, thread] = answer.get();
  EXPECT_NE(thread, std::this_thread::get_id());
  ASSERT_FALSE(reply.ok);
  ASSERT_TRUE(reply.value.is_string());
  const std::string message = reply.value.get<std::string>();
  EXPECT_EQ(message.rfind(unreachable_prefix(), 0), 0u) << message;
}

TEST(CheckForUpdateCommand, ThroughQuilletInvoke) {
  FILE* pipe = popen((std::string(QUILLET_INVOKE_PATH) + " check_for_update").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // pclose gives a wait status, not an exit code, so WIFEXITED has to hold before WEXITSTATUS
  // means anything.
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The error is printed as a JSON string, hence the opening quote before the prefix.
  EXPECT_EQ(out.rfind("\"" + unreachable_prefix(), 0), 0u) << out;
  EXPECT_EQ(out.back(), '\n');
}

}  // namespace
}  // namespace quillet
