/*
 * Pairs each placeholder with the value it replaced and holds those pairs in memory until they
 * expire. placeholders_of builds the pairs, remember stores them under a new id, and with_prompts
 * lends them to a callback. No timer runs here: expiry is noticed only when a call checks the
 * clock, so an otherwise unused vault needs forget_if_idle to be called. One mutex guards the
 * prompts, the idle limit and the time of last use.
 */
#include "app/vault/value_vault.hpp"

#include <algorithm>
#include <set>

namespace quillet {
namespace {

constexpr std::size_t FIRST_WORDS = 6;
constexpr std::size_t FIRST_WORDS_BYTES = 60;

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }

// The first few words of a cleaned text, on one line, cut on a character boundary.
std::string first_words(std::string_view text) {
  std::string out;
  std::size_t words = 0;
  std::size_t i = 0;
  while (i < text.size() && words < FIRST_WORDS) {
    while (i < text.size() && is_space(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_space(text[i])) ++i;
    // Only white space was left, so there is no further word.
    if (start == i) break;
    if (!out.empty()) out += ' ';
    out.append(text.substr(start, i - start));
    ++words;
  }
  if (out.size() > FIRST_WORDS_BYTES) {
    std::size_t cut = FIRST_WORDS_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    out += "…";
  } else if (i < text.size()) {
    out += " …";
  }
  return out;
}

}  // namespace

Placeholders placeholders_of(std::string_view text, std::span<const core::Finding> findings,
                             core::RedactionMode mode, const core::TokenKey& token_key) {
  Placeholders out;
  if (mode == core::RedactionMode::Remove) return out;
  const std::vector<std::string> replacements = core::build_replacements(text, findings, mode, token_key);
  std::set<std::string_view> known;  // views of `replacements`
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    // Replacement i belongs to finding i; when a replacement repeats, the first finding supplies
    // the value.
    if (!known.insert(replacements[i]).second) continue;
    const core::Finding& finding = findings[i];
    out.push_back({SecretString(replacements[i]), SecretString(text.substr(finding.start, finding.end - finding.start))});
  }
  return out;
}

ValueVault::ValueVault()
    : ValueVault([] { return std::chrono::steady_clock::now(); },
                 [] { return std::chrono::system_clock::now(); }) {}

// clock_ is declared before last_used_, so it is ready when called here.
ValueVault::ValueVault(Clock clock, WallClock wall_clock)
    : clock_(std::move(clock)), wall_clock_(std::move(wall_clock)), last_used_(clock_()) {}

ValueVault::~ValueVault() { forget(); }

std::optional<std::uint64_t> ValueVault::remember(std::string_view cleaned_text, Placeholders placeholders) {
  std::lock_guard lock(mutex_);
  // Must come before last_used_ is renewed, or expired prompts would look fresh and survive.
  forget_if_idle_locked();
  last_used_ = clock_();
  if (placeholders.empty()) return std::nullopt;
  RememberedPrompt prompt;
  prompt.summary.id = next_id_++;
  prompt.summary.time_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(wall_clock_().time_since_epoch()).count();
  prompt.summary.first_words = first_words(cleaned_text);
  prompt.summary.placeholder_count = placeholders.size();
  prompt.placeholders = std::move(placeholders);
  prompts_.push_back(std::move(prompt));
  // Each call adds at most one prompt, so dropping the oldest is enough: the eleventh pushes out
  // the first.
  if (prompts_.size() > MAX_PROMPTS) prompts_.erase(prompts_.begin());
  return prompts_.back().summary.id;
}

std::vector<PromptSummary> ValueVault::prompts() {
  std::lock_guard lock(mutex_);
  forget_if_idle_locked();
  std::vector<PromptSummary> out;
  // Listing leaves last_used_ alone, so it does not prolong the values' life.
  for (auto it = prompts_.rbegin(); it != prompts_.rend(); ++it) out.push_back(it->summary);
  return out;
}

void ValueVault::with_prompts(const std::function<void(std::span<const RememberedPrompt>)>& use) {
  std::lock_guard lock(mutex_);
  forget_if_idle_locked();
  last_used_ = clock_();
  // The span must be contiguous and newest first; the second reverse restores the order remember
  // relies on. The callback must not call the vault, since the mutex is not recursive.
  std::reverse(prompts_.begin(), prompts_.end());
  use(prompts_);
  std::reverse(prompts_.begin(), prompts_.end());
}

void ValueVault::forget() {
  std::lock_guard lock(mutex_);
  // Destroying the placeholders gives their memory back, which wipes it.
  std::vector<RememberedPrompt>().swap(prompts_);
}

bool ValueVault::forget_if_idle() {
  std::lock_guard lock(mutex_);
  const bool had = !prompts_.empty();
  forget_if_idle_locked();
  return had && prompts_.empty();
}

void ValueVault::forget_if_idle_locked() {
  // The caller holds mutex_. Reaching the limit exactly already counts as idle.
  if (clock_() - last_used_ >= idle_limit_) std::vector<RememberedPrompt>().swap(prompts_);
}

void ValueVault::set_idle_limit(std::chrono::minutes limit) {
  std::lock_guard lock(mutex_);
  idle_limit_ = limit;
  // After 20 idle minutes, lowering the limit from 30 to 10 forgets everything at once.
  forget_if_idle_locked();
}

std::chrono::minutes ValueVault::idle_limit() const {
  std::lock_guard lock(mutex_);
  return idle_limit_;
}

}  // namespace quillet
