// The dispatcher: one handler for every call the interface makes.
//
// A call names a command and carries one JSON object of arguments. The
// dispatcher finds the command, and the command reads its arguments in its
// own fixed order; the first argument that cannot be read stops the call
// with "invalid args `<key>` for command `<name>`: <reason>". The answer is
// one JSON value, or an error value that is a JSON string.
//
// Synchronous commands answer before dispatch() returns, on the calling
// thread. A background command answers later, from a worker thread; the
// caller (the window's bridge) moves the answer to its own thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/json/json.hpp"

namespace quillet {

struct CommandReply {
  bool ok = true;
  Json value;  // the answer, or the error value (a JSON string) when !ok

  static CommandReply success(Json value) { return {true, std::move(value)}; }
  static CommandReply failure(std::string message) { return {false, Json(std::move(message))}; }
};

using ReplyFn = std::function<void(CommandReply)>;

// Reads the arguments of one call of one command.
class CommandArgs {
 public:
  CommandArgs(std::string_view command, const Json& args) : command_(command), args_(args) {}

  // The value under `key`, read with `decode`, or the "invalid args" text.
  template <class Decode>
  auto read(std::string_view key, Decode decode) const -> decltype(decode(std::declval<const Json&>())) {
    const Json* value = find_member(args_, key);
    if (value == nullptr) {
      return invalid(key, "command " + std::string(command_) + " missing required key " + std::string(key));
    }
    auto decoded = decode(*value);
    if (!decoded.ok()) return invalid(key, decoded.error());
    return decoded;
  }

  // As read(), but a missing key reads as `fallback`.
  template <class Decode, class T>
  auto read_or(std::string_view key, Decode decode, T fallback) const
      -> decltype(decode(std::declval<const Json&>())) {
    if (find_member(args_, key) == nullptr) return fallback;
    return read(key, decode);
  }

 private:
  core::Error invalid(std::string_view key, const std::string& reason) const;

  std::string_view command_;
  const Json& args_;
};

class Dispatcher {
 public:
  // A command receives its arguments and must call `reply` exactly once.
  using Handler = std::function<void(const CommandArgs&, ReplyFn reply)>;

  void add(std::string name, Handler handler);

  // Runs the command `name` with `args` (a JSON object; anything else is
  // read as an empty object). Unknown names answer "Command <name> not found".
  void dispatch(std::string_view name, const Json& args, ReplyFn reply) const;

  bool has(std::string_view name) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace quillet
