/*
 * Answers test_pattern by running one pattern over a sample text through the core matcher. Bad
 * arguments and oversized texts are failed calls, while a pattern the matcher refuses is a
 * successful reply carrying an "error" key.
 */
#include <cstddef>
#include <optional>
#include <string>

#include "app/commands/commands.hpp"
#include "app/json/first_error.hpp"
#include "app/json/json_args.hpp"
#include "app/json/results.hpp"
#include "quillet/core/pattern_matches.hpp"

namespace quillet {

void install_pattern_commands(Dispatcher& dispatcher) {
  dispatcher.add("test_pattern", [](const CommandArgs& args, ReplyFn reply) {
    const auto pattern = args.read("pattern", decode_string);
    // A missing "flags" key reads as nullopt and is no error; "pattern" and "text" are required.
    const auto flags = args.read_or("flags", decode_optional_string, std::optional<std::string>());
    const auto text = args.read("text", decode_string);
    if (auto error = first_error(pattern, flags, text)) {
      return reply(CommandReply::failure(*error));
    }
    // Checked before any matching, and in bytes, not characters: 1048576 bytes still pass, one
    // more is refused.
    if (text->size() > MAX_PATTERN_TEST_BYTES) {
      return reply(CommandReply::failure(
          "pattern test error: the text is " + std::to_string(text->size()) +
          " bytes long; the live test takes at most " + std::to_string(MAX_PATTERN_TEST_BYTES)));
    }
    // Only the pattern and its flags come from the call; the first two fields play no part here
    // and stay empty.
    const core::CustomPattern custom{"", "", *pattern, *flags};
    auto found = core::find_pattern_matches(custom, *text, MAX_PATTERN_TEST_MATCHES);
    if (!found) {
      // Refused by the scanner's compiler: an answer, not a failed call.
      Json refused = Json::object();
      refused["error"] = found.error();
      return reply(CommandReply::success(std::move(refused)));
    }
    reply(CommandReply::success(pattern_matches_to_json(*found, *text)));
  });
}

}  // namespace quillet
