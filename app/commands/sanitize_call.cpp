/*
 * Runs one sanitize call from arguments to reply: decode, clean, show the result to the optional
 * hook, then answer. Each failure replies and returns before the hook, so the hook sees only
 * successful cleanings.
 */
#include "app/commands/sanitize_call.hpp"

#include "app/io/token_key.hpp"
#include "app/json/first_error.hpp"
#include "app/json/json_args.hpp"
#include "app/json/results.hpp"
#include "quillet/core/clean.hpp"

namespace quillet {

void answer_sanitize_call(const CommandArgs& args, const ReplyFn& reply, const CleanedHook& on_cleaned) {
  const auto text = args.read("text", decode_string);
  const auto sensitivity = args.read("sensitivity", decode_sensitivity);
  const auto mode = args.read("mode", decode_mode);
  const auto patterns = args.read("customPatterns", decode_custom_patterns);
  if (auto error = first_error(text, sensitivity, mode, patterns)) {
    return reply(CommandReply::failure(*error));
  }
  auto result = core::clean_text(*text, *sensitivity, *mode, *patterns, user_token_key());
  if (!result.ok()) return reply(CommandReply::failure(result.error()));
  core::CleanResult& cleaned = *result;
  // Must run before the reply is built, because the sanitized text and findings are moved out of
  // `cleaned` there.
  if (on_cleaned) on_cleaned(*text, *mode, cleaned);
  std::optional<std::string> key_problem;
  // Only Tokenize mode asks about the token key; in other modes key_problem stays empty.
  if (*mode == core::RedactionMode::Tokenize) key_problem = token_key_problem();
  reply(CommandReply::success(to_json(
      SanitizeResult{std::move(cleaned.sanitized), std::move(cleaned.findings), cleaned.leak_score, key_problem})));
}

}  // namespace quillet
