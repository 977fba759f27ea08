// Giving an assistant's answer its values back: each placeholder that
// quillet made is replaced by the value it stood for.
//
// The chosen prompt (by default the most recent) decides first. A
// placeholder it does not hold is looked up in the other remembered
// prompts; when they disagree on its value it is left alone and flagged
// as ambiguous instead of guessed. A placeholder no prompt holds is left
// alone and reported as unknown.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/json/json.hpp"
#include "app/vault/value_vault.hpp"

namespace quillet {

struct RestoreResult {
  std::string restored;                  // the answer with the values put back
  std::uint64_t restored_count = 0;      // placeholders replaced (each occurrence)
  std::vector<std::string> unknown;      // placeholders left alone: no remembered prompt has them
  std::vector<std::string> ambiguous;    // left alone: remembered prompts disagree on the value
  // Placeholders of the prompts that came back altered ("[Masked_Email_1 ]",
  // "[Masked_Email_01]", "\\[Masked_Email_1\\]", full-width brackets): not
  // restored, as written.
  std::vector<std::string> altered;
  std::optional<std::uint64_t> prompt_id;  // the prompt used first, none when nothing is remembered
  // The chosen prompt is no longer remembered: nothing was restored.
  bool chosen_forgotten = false;
};

Json to_json(const RestoreResult& result);

// Every "[...]" in `text` shaped like a placeholder quillet makes: a name,
// "_" and a number ("[Masked_Email_2]", "[Ticket_1]"), or "[TOKEN_" and six
// hex digits. Byte spans, in text order.
struct PlaceholderSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};
std::vector<PlaceholderSpan> find_placeholders(std::string_view text);

// `prompts` newest first; `chosen` picks one by id (none: the newest). A
// chosen id that is not remembered any more restores nothing and says so
// (chosen_forgotten). Linear in the answer and the placeholders.
RestoreResult restore_answer(std::string_view answer, std::span<const RememberedPrompt> prompts,
                             std::optional<std::uint64_t> chosen);

}  // namespace quillet
