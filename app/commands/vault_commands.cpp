/*
 * Registers the commands around the vault of remembered prompts: storing one, restoring an answer,
 * listing, forgetting and setting the idle limit. The handlers capture the vault by reference, so
 * it must outlive the dispatcher that holds them.
 */
#include "app/commands/commands.hpp"
#include "app/commands/sanitize_call.hpp"
#include "app/io/token_key.hpp"
#include "app/json/first_error.hpp"
#include "app/json/json_args.hpp"
#include "app/json/results.hpp"
#include "app/vault/restore.hpp"
#include "quillet/core/clean.hpp"

namespace quillet {
namespace {

// The listing carries summaries: the values behind the placeholders are counted, not sent.
Json prompts_to_json(ValueVault& vault) {
  Json prompts = Json::array();
  for (const PromptSummary& prompt : vault.prompts()) {
    Json entry = Json::object();
    entry["id"] = prompt.id;
    entry["time"] = prompt.time_ms;
    entry["firstWords"] = prompt.first_words;
    entry["placeholderCount"] = prompt.placeholder_count;
    prompts.push_back(std::move(entry));
  }
  Json out = Json::object();
  out["prompts"] = std::move(prompts);
  // count() drops the unit, so idle_limit() has to be in minutes for this key to be true.
  out["forgetAfterMinutes"] = vault.idle_limit().count();
  return out;
}

}  // namespace

void install_vault_commands(Dispatcher& dispatcher, ValueVault& vault) {
  // The live text's "Copy Safe Prompt": cleaned as sanitize_text cleans it,
  // and its placeholders remembered.
  dispatcher.add("remember_prompt", [&vault](const CommandArgs& args, ReplyFn reply) {
    answer_sanitize_call(args, reply, [&vault](std::string_view text, core::RedactionMode mode,
                                               const core::CleanResult& cleaned) {
      // placeholders_of works from the original text and its findings, while the vault files the
      // result beside the sanitized prompt.
      vault.remember(cleaned.sanitized, placeholders_of(text, cleaned.findings, mode, user_token_key()));
    });
  });

  dispatcher.add("restore_text", [&vault](const CommandArgs& args, ReplyFn reply) {
    const auto text = args.read("text", decode_string);
    const auto prompt_id = args.read("promptId", decode_prompt_id);
    if (auto error = first_error(text, prompt_id)) return reply(CommandReply::failure(*error));
    RestoreResult result;
    // The span is used inside the callback alone; the result leaves through the captured
    // reference, which relies on with_prompts running the callback before it returns.
    vault.with_prompts([&](std::span<const RememberedPrompt> prompts) {
      result = restore_answer(*text, prompts, *prompt_id);
    });
    // Checked before success, so a prompt that is gone gives a failure and not an answer.
    if (result.chosen_forgotten) {
      return reply(CommandReply::failure(
          "the chosen prompt isn't remembered any more (forgotten, or its time ran out): pick another"));
    }
    reply(CommandReply::success(to_json(result)));
  });

  dispatcher.add("list_remembered_prompts", [&vault](const CommandArgs&, ReplyFn reply) {
    reply(CommandReply::success(prompts_to_json(vault)));
  });

  dispatcher.add("forget_values", [&vault](const CommandArgs&, ReplyFn reply) {
    vault.forget();
    reply(CommandReply::success(nullptr));
  });

  dispatcher.add("set_forget_after", [&vault](const CommandArgs& args, ReplyFn reply) {
    const auto minutes = args.read("minutes", decode_idle_minutes);
    if (auto error = first_error(minutes)) return reply(CommandReply::failure(*error));
    vault.set_idle_limit(std::chrono::minutes(*minutes));
    reply(CommandReply::success(nullptr));
  });
}

}  // namespace quillet
