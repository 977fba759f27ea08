#include "app/vault/restore.hpp"

#include <algorithm>
#include "app/text/ascii.hpp"

namespace quillet {
namespace {

// Longer than any name quillet writes; keeps the scan linear.
constexpr std::size_t MAX_PLACEHOLDER = 160;

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The inside of "[...]": "TOKEN_" and six hex digits, or a name without
// brackets or white space, "_", and a number without leading zeros.
bool is_placeholder_inside(std::string_view inside) {
  if (inside.size() == 12 && inside.substr(0, 6) == "TOKEN_") {
    return std::all_of(inside.begin() + 6, inside.end(), is_hex);
  }
  const std::size_t underscore = inside.rfind('_');
  if (underscore == std::string_view::npos || underscore + 1 == inside.size()) return false;
  const std::string_view number = inside.substr(underscore + 1);
  if (!std::all_of(number.begin(), number.end(), ascii_digit) || number[0] == '0') return false;
  return std::none_of(inside.begin(), inside.end(), [](char c) {
    return c == '[' || c == ' ' || c == '\n' || c == '\r' || c == '\t';
  });
}

const SecretString* value_in(const RememberedPrompt& prompt, std::string_view placeholder) {
  for (const Placeholder& known : prompt.placeholders) {
    if (std::string_view(known.text) == placeholder) return &known.value;
  }
  return nullptr;
}

void add_once(std::vector<std::string>& list, std::string_view placeholder) {
  if (std::find(list.begin(), list.end(), placeholder) == list.end()) list.emplace_back(placeholder);
}

}  // namespace

Json to_json(const RestoreResult& result) {
  Json out = Json::object();
  out["restored"] = result.restored;
  out["restoredCount"] = result.restored_count;
  out["unknown"] = result.unknown;
  out["ambiguous"] = result.ambiguous;
  out["promptId"] = result.prompt_id ? Json(*result.prompt_id) : Json(nullptr);
  return out;
}

std::vector<PlaceholderSpan> find_placeholders(std::string_view text) {
  std::vector<PlaceholderSpan> spans;
  std::size_t at = 0;
  while ((at = text.find('[', at)) != std::string_view::npos) {
    const std::size_t limit = std::min(text.size(), at + MAX_PLACEHOLDER);
    std::size_t close = at + 1;
    while (close < limit && text[close] != ']' && text[close] != '[') ++close;
    if (close < limit && text[close] == ']' && is_placeholder_inside(text.substr(at + 1, close - at - 1))) {
      spans.push_back({at, close + 1});
      at = close + 1;
    } else {
      ++at;
    }
  }
  return spans;
}

RestoreResult restore_answer(std::string_view answer, std::span<const RememberedPrompt> prompts,
                             std::optional<std::uint64_t> chosen) {
  RestoreResult result;
  const RememberedPrompt* first = prompts.empty() ? nullptr : &prompts.front();
  if (chosen) {
    for (const RememberedPrompt& prompt : prompts) {
      if (prompt.summary.id == *chosen) first = &prompt;
    }
  }
  if (first != nullptr) result.prompt_id = first->summary.id;

  std::size_t cursor = 0;
  for (const PlaceholderSpan& span : find_placeholders(answer)) {
    const std::string_view placeholder = answer.substr(span.start, span.end - span.start);
    result.restored.append(answer.substr(cursor, span.start - cursor));
    cursor = span.end;

    const SecretString* value = first != nullptr ? value_in(*first, placeholder) : nullptr;
    bool disagree = false;
    if (value == nullptr) {
      for (const RememberedPrompt& prompt : prompts) {
        const SecretString* other = value_in(prompt, placeholder);
        if (other == nullptr) continue;
        if (value != nullptr && *value != *other) disagree = true;
        if (value == nullptr) value = other;
      }
    }
    if (value == nullptr) {
      add_once(result.unknown, placeholder);
      result.restored.append(placeholder);
    } else if (disagree) {
      add_once(result.ambiguous, placeholder);
      result.restored.append(placeholder);
    } else {
      result.restored.append(std::string_view(*value));
      ++result.restored_count;
    }
  }
  result.restored.append(answer.substr(cursor));
  return result;
}

}  // namespace quillet
