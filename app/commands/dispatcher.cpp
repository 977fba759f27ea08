#include "app/commands/dispatcher.hpp"

namespace quillet {

core::Error CommandArgs::invalid(std::string_view key, const std::string& reason) const {
  return core::make_error("invalid args `" + std::string(key) + "` for command `" +
                          std::string(command_) + "`: " + reason);
}

void Dispatcher::add(std::string name, Handler handler) {
  handlers_.insert_or_assign(std::move(name), std::move(handler));
}

bool Dispatcher::has(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

void Dispatcher::dispatch(std::string_view name, const Json& args, ReplyFn reply) const {
  const auto it = handlers_.find(name);
  if (it == handlers_.end()) {
    reply(CommandReply::failure("Command " + std::string(name) + " not found"));
    return;
  }
  static const Json EMPTY = Json::object();
  it->second(CommandArgs(name, args.is_object() ? args : EMPTY), std::move(reply));
}

}  // namespace quillet
