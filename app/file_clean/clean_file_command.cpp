// The clean_file command: decodes its arguments and runs the flow with the
// cleaners this build has.
#include "app/file_clean/clean_file_command.hpp"

#include "app/file_clean/clean_file.hpp"
#include "app/json/first_error.hpp"
#include "app/json/json_args.hpp"

namespace quillet {

void install_file_commands(Dispatcher& dispatcher) {
  dispatcher.add("clean_file", [](const CommandArgs& args, ReplyFn reply) {
    const auto path = args.read("path", decode_string);
    const auto sensitivity = args.read("sensitivity", decode_sensitivity);
    const auto mode = args.read("mode", decode_mode);
    const auto patterns = args.read("customPatterns", decode_custom_patterns);
    if (auto error = first_error(path, sensitivity, mode, patterns)) {
      return reply(CommandReply::failure(*error));
    }
    static const FileCleaners CLEANERS = available_cleaners();
    auto result = clean_file(*path, *sensitivity, *mode, *patterns, CLEANERS);
    if (!result.ok()) return reply(CommandReply::failure("file error: " + result.error()));
    reply(CommandReply::success(to_json(*result)));
  });
}

}  // namespace quillet
