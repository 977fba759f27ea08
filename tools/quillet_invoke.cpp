// quillet-invoke COMMAND [ARGS_JSON | -]
//
// Runs one command through the same dispatcher as the window's bridge and
// prints its answer as JSON on standard output: exit 0 on success; on
// failure the error value (a JSON string) and exit 1. Arguments default to
// {}; "-" reads them from standard input. Background commands are waited for.
//
// Standard input is read in large blocks and the answer written with one
// call: a scan of a large text is otherwise dominated by stream I/O.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <future>
#include <string>
#include <string_view>

#include "app/io/file_io.hpp"
#include "app/io/unfinished_copies.hpp"
#include "app/program/program_commands.hpp"

namespace {

// All of standard input; false when it cannot be read.
bool read_all_input(std::string& out) {
  constexpr std::size_t kBlock = 1 << 20;
  out.clear();
  for (;;) {
    const std::size_t used = out.size();
    out.resize(used + kBlock);
    const ssize_t got = ::read(STDIN_FILENO, out.data() + used, kBlock);
    if (got < 0) {
      out.resize(used);
      if (errno == EINTR) continue;
      return false;
    }
    out.resize(used + static_cast<std::size_t>(got));
    if (got == 0) return true;
  }
}

int print_answer(std::string text, int status) {
  text.push_back('\n');
  return quillet::write_all_bytes(STDOUT_FILENO, text).ok() ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
  quillet::sweep_copies_of_killed_processes();
  quillet::remove_unfinished_copies_on_termination();
  if (argc < 2 || argc > 3) {
    std::fputs("usage: quillet-invoke COMMAND [ARGS_JSON | -]\n", stderr);
    return 2;
  }
  std::string args_text = "{}";
  if (argc == 3) {
    args_text = argv[2];
    if (args_text == "-" && !read_all_input(args_text)) {
      std::fputs("quillet-invoke: cannot read standard input\n", stderr);
      return 1;
    }
  }

  auto args = quillet::parse_json(args_text);
  if (!args.ok()) {
    return print_answer(quillet::to_json_text(quillet::Json("invalid args JSON: " + args.error())), 1);
  }
  // The arguments' text can be large (a whole prompt); it is not needed any more.
  std::string().swap(args_text);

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
  return print_answer(quillet::to_json_text(reply.value), reply.ok ? 0 : 1);
}
