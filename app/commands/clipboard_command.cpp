/*
 * Connects the clean_clipboard command to the function that does the cleaning: arguments are
 * decoded, the clipboard is cleaned on the calling thread, and the outcome is sent as the reply.
 */
#include "app/commands/clipboard_clean.hpp"
#include "app/commands/commands.hpp"
#include "app/json/first_error.hpp"
#include "app/json/json_args.hpp"

namespace quillet {

void install_clipboard_commands(Dispatcher& dispatcher, ClipboardService& clipboard,
                                NotificationService& notifier) {
  // The handler holds references, so both services must outlive the dispatcher.
  dispatcher.add("clean_clipboard", [&clipboard, &notifier](const CommandArgs& args, ReplyFn reply) {
    const auto sensitivity = args.read("sensitivity", decode_sensitivity);
    const auto mode = args.read("mode", decode_mode);
    const auto patterns = args.read("customPatterns", decode_custom_patterns);
    // The decoded values are dereferenced only after this check has passed.
    if (auto error = first_error(sensitivity, mode, patterns)) {
      return reply(CommandReply::failure(*error));
    }
    auto result = clean_clipboard(clipboard, notifier, *sensitivity, *mode, *patterns);
    if (!result.ok()) return reply(CommandReply::failure("clipboard error: " + result.error()));
    reply(CommandReply::success(to_json(*result)));
  });
}

}  // namespace quillet
