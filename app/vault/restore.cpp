#include "app/vault/restore.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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

// Every placeholder the prompts know, with its value: the chosen prompt's
// own, and what the others say (one value, or a disagreement).
class KnownPlaceholders {
 public:
  KnownPlaceholders(std::span<const RememberedPrompt> prompts, const RememberedPrompt* first) {
    if (first != nullptr) {
      for (const Placeholder& known : first->placeholders) first_.emplace(std::string_view(known.text), &known.value);
    }
    for (const RememberedPrompt& prompt : prompts) {
      for (const Placeholder& known : prompt.placeholders) {
        auto [it, added] = any_.emplace(std::string_view(known.text), Entry{&known.value, false});
        if (!added && *it->second.value != known.value) it->second.disagree = true;
      }
    }
  }

  struct Entry {
    const SecretString* value = nullptr;
    bool disagree = false;
  };

  // The chosen prompt decides first; then the others, when they agree.
  Entry find(std::string_view placeholder) const {
    if (const auto it = first_.find(placeholder); it != first_.end()) return Entry{it->second, false};
    if (const auto it = any_.find(placeholder); it != any_.end()) return it->second;
    return Entry{};
  }
  bool knows(std::string_view placeholder) const { return any_.contains(placeholder); }

 private:
  std::unordered_map<std::string_view, const SecretString*> first_;
  std::unordered_map<std::string_view, Entry> any_;
};

// Each placeholder once, in the order first met.
class OnceList {
 public:
  explicit OnceList(std::vector<std::string>& list) : list_(list) {}
  void add(std::string_view placeholder) {
    if (seen_.emplace(placeholder).second) list_.emplace_back(placeholder);
  }

 private:
  std::vector<std::string>& list_;
  std::unordered_set<std::string> seen_;
};

constexpr std::string_view FULL_WIDTH_OPEN = "\xEF\xBC\xBB";   // U+FF3B
constexpr std::string_view FULL_WIDTH_CLOSE = "\xEF\xBC\xBD";  // U+FF3D

// What a placeholder altered on its way through an assistant or an editor
// was ("[Masked_Email_1 ]", "[Masked_Email_01]", \\[Masked\\_Email\\_1\\], full-width
// brackets): the placeholder as quillet wrote it, or "" when `text` at
// `at` is none of these.
std::string unaltered_form(std::string_view text, std::size_t at, std::size_t& end) {
  std::size_t inside = at;
  if (text.substr(at, 2) == "\\[") inside = at + 2;
  else if (text.substr(at, FULL_WIDTH_OPEN.size()) == FULL_WIDTH_OPEN) inside = at + FULL_WIDTH_OPEN.size();
  else if (text[at] == '[') inside = at + 1;
  else return "";
  std::string name;
  const std::size_t limit = std::min(text.size(), inside + MAX_PLACEHOLDER);
  for (std::size_t i = inside; i < limit; ++i) {
    const std::string_view rest = text.substr(i);
    std::size_t close = 0;
    if (rest.starts_with("\\]")) close = 2;
    else if (rest.starts_with(FULL_WIDTH_CLOSE)) close = FULL_WIDTH_CLOSE.size();
    else if (rest[0] == ']') close = 1;
    if (close > 0) {
      end = i + close;
      break;
    }
    if (rest[0] == '[' || rest[0] == '\n') return "";
    if (rest[0] == '\\' || rest[0] == ' ' || rest[0] == '\t') continue;  // escapes and spaces added
    name += rest[0];
  }
  if (end == 0) return "";
  // Zeros put before the number: "_01" is "_1" (a token's hex stays as it is).
  const std::size_t underscore = name.rfind('_');
  if (underscore != std::string::npos &&
      std::all_of(name.begin() + static_cast<std::ptrdiff_t>(underscore) + 1, name.end(), ascii_digit)) {
    const std::size_t digits = underscore + 1;
    while (digits + 1 < name.size() && name[digits] == '0') name.erase(digits, 1);
  }
  return "[" + name + "]";
}

// The placeholders of the prompts that stand in `answer` altered, each once.
void find_altered(std::string_view answer, const KnownPlaceholders& known, std::vector<std::string>& altered) {
  OnceList list(altered);
  for (std::size_t at = 0; at < answer.size(); ++at) {
    const char c = answer[at];
    if (c != '[' && c != '\\' && c != FULL_WIDTH_OPEN[0]) continue;
    std::size_t end = 0;
    const std::string form = unaltered_form(answer, at, end);
    if (form.empty() || !known.knows(form)) continue;
    const std::string_view written = answer.substr(at, end - at);
    // As written, or holding it whole ("\\[Masked_Email_1]"): restored, not altered.
    if (written.find(form) != std::string_view::npos) continue;
    list.add(written);
    at = end - 1;
  }
}

}  // namespace

Json to_json(const RestoreResult& result) {
  Json out = Json::object();
  out["restored"] = result.restored;
  out["restoredCount"] = result.restored_count;
  out["unknown"] = result.unknown;
  out["ambiguous"] = result.ambiguous;
  out["altered"] = result.altered;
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
  const RememberedPrompt* first = prompts.empty() || chosen ? nullptr : &prompts.front();
  if (chosen) {
    for (const RememberedPrompt& prompt : prompts) {
      if (prompt.summary.id == *chosen) first = &prompt;
    }
    // Not the newest instead: the user chose this one for its values.
    if (first == nullptr) {
      result.chosen_forgotten = true;
      return result;
    }
  }
  if (first != nullptr) result.prompt_id = first->summary.id;

  const KnownPlaceholders known(prompts, first);
  OnceList unknown(result.unknown);
  OnceList ambiguous(result.ambiguous);
  std::size_t cursor = 0;
  for (const PlaceholderSpan& span : find_placeholders(answer)) {
    const std::string_view placeholder = answer.substr(span.start, span.end - span.start);
    result.restored.append(answer.substr(cursor, span.start - cursor));
    cursor = span.end;
    const KnownPlaceholders::Entry entry = known.find(placeholder);
    if (entry.value == nullptr) {
      unknown.add(placeholder);
      result.restored.append(placeholder);
    } else if (entry.disagree) {
      ambiguous.add(placeholder);
      result.restored.append(placeholder);
    } else {
      result.restored.append(std::string_view(*entry.value));
      ++result.restored_count;
    }
  }
  result.restored.append(answer.substr(cursor));
  find_altered(answer, known, result.altered);
  return result;
}

}  // namespace quillet
