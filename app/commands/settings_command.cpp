/*
 * Handles remember_settings by storing the given sensitivity and mode in the shared LastSettings,
 * which must outlive the dispatcher.
 */
#include "app/commands/commands.hpp"
#include "app/json/first_error.hpp"
#include "app/json/json_args.hpp"

namespace quillet {

void install_settings_commands(Dispatcher& dispatcher, LastSettings& last_settings) {
  dispatcher.add("remember_settings", [&last_settings](const CommandArgs& args, ReplyFn reply) {
    const auto sensitivity = args.read("sensitivity", decode_sensitivity);
    const auto mode = args.read("mode", decode_mode);
    if (auto error = first_error(sensitivity, mode)) return reply(CommandReply::failure(*error));
    // Both values are set together after both decoded, so a bad argument leaves the earlier
    // settings in place.
    last_settings.set(Settings{*sensitivity, *mode});
    reply(CommandReply::success(nullptr));
  });
}

}  // namespace quillet
