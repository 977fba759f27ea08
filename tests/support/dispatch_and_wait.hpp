// Running one command to its answer, whether it answers at once or later
// from a worker thread (clean_file, check_for_update).
#pragma once

#include <future>
#include <memory>
#include <string_view>

#include "app/commands/dispatcher.hpp"

namespace quillet::testing_commands {

inline CommandReply dispatch_and_wait(const Dispatcher& dispatcher, std::string_view name, const Json& args) {
  auto answered = std::make_shared<std::promise<CommandReply>>();
  auto answer = answered->get_future();
  dispatcher.dispatch(name, args, [answered](CommandReply reply) { answered->set_value(std::move(reply)); });
  return answer.get();
}

}  // namespace quillet::testing_commands
