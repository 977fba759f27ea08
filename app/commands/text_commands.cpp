/*
 * Registers the two commands that work on text handed over in the call: one passes its arguments
 * to the shared sanitize path, the other decodes, scans and scores without changing the text.
 */
#include <optional>

#include "app/commands/commands.hpp"
#include "app/commands/sanitize_call.hpp"
#include "app/json/first_error.hpp"
#include "app/json/json_args.hpp"
#include "app/json/results.hpp"
#include "app/io/token_key.hpp"
#include "quillet/core/clean.hpp"
#include "quillet/core/detect.hpp"
#include "quillet/core/score.hpp"

namespace quillet {

void install_text_commands(Dispatcher& dispatcher) {
  // Passes nullptr where remember_prompt passes a callback, so this call gives no vault the
  // placeholders.
  dispatcher.add("sanitize_text",
                 [](const CommandArgs& args, ReplyFn reply) { answer_sanitize_call(args, reply, nullptr); });

  dispatcher.add("scan_text", [](const CommandArgs& args, ReplyFn reply) {
    const auto text = args.read("text", decode_string);
    const auto sensitivity = args.read("sensitivity", decode_sensitivity);
    const auto patterns = args.read("customPatterns", decode_custom_patterns);
    // The three values are dereferenced below, so an argument added here must join this check.
    if (auto error = first_error(text, sensitivity, patterns)) {
      return reply(CommandReply::failure(*error));
    }
    ScanResult result;
    result.findings = core::scan_text(*text, *sensitivity, *patterns);
    result.leak_score = core::leak_score(result.findings);
    reply(CommandReply::success(to_json(result)));
  });
}

}  // namespace quillet
