// quillet-invoke COMMAND [ARGS_JSON | -]
//
// Runs one command through the same dispatcher as the window's bridge and
// prints its answer as JSON on standard output: exit 0 on success; on
// failure the error value (a JSON string) and exit 1. Arguments default to
// {}; "-" reads them from standard input. Background commands are waited for.
#include <cstdio>
#include <future>
#include <iostream>
#include <iterator>
#include <string>

#include "app/program/program_commands.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: quillet-invoke COMMAND [ARGS_JSON | -]\n";
    return 2;
  }
  std::string args_text = "{}";
  if (argc == 3) {
    args_text = argv[2];
    if (args_text == "-") {
      args_text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
  }

  auto args = quillet::parse_json(args_text);
  if (!args.ok()) {
    std::cout << quillet::to_json_text(quillet::Json("invalid args JSON: " + args.error())) << '\n';
    return 1;
  }

  quillet::LastSettings last_settings;
  quillet::ValueVault vault;
  quillet::CommandServices services{last_settings, vault};
  quillet::Dispatcher dispatcher;
  quillet::install_program_commands(dispatcher, services);

  std::promise<quillet::CommandReply> answered;
  auto answer = answered.get_future();
  dispatcher.dispatch(argv[1], *args,
                      [&answered](quillet::CommandReply reply) { answered.set_value(std::move(reply)); });
  const quillet::CommandReply reply = answer.get();
  quillet::stop_program_work();  // the worker that answered may still be ending
  std::cout << quillet::to_json_text(reply.value) << '\n';
  return reply.ok ? 0 : 1;
}
