#include "app/commands/dispatcher.hpp"

#include <atomic>
#include <memory>
#include <new>

#include "app/vault/wipe_memory.hpp"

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
  // Running out of memory inside a command (a huge text, a huge result)
  // answers an error instead of ending the program. A command that already
  // answered keeps its answer.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  ReplyFn once = [answered, reply = std::move(reply)](CommandReply answer) {
    if (!answered->exchange(true)) reply(std::move(answer));
  };
  try {
    it->second(CommandArgs(name, args.is_object() ? args : EMPTY), once);
  } catch (const std::bad_alloc&) {
    once(CommandReply::failure("not enough memory to run " + std::string(name)));
  }
  // The command's locals (pieces of its text among them) are left below
  // this frame.
  scrub_stack();
}

}  // namespace quillet
