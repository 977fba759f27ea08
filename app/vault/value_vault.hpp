// The value vault: for each prompt quillet cleaned while it runs, which
// placeholder stood for which value, so that an assistant's answer can be
// given its values back (restore.hpp).
//
// Memory only: nothing is written anywhere, and the values sit in memory
// that is locked and wiped when it is given back (wiping_allocator.hpp).
// Everything is forgotten on forget(), when the vault is destroyed (quit),
// and once it has been idle (neither remembered into nor restored from)
// for longer than the idle limit. Only the last MAX_PROMPTS prompts are kept.
//
// Thread-safe: the GUI thread and the shortcut's listener thread both use it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/vault/wiping_allocator.hpp"
#include "quillet/core/segments.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

struct Placeholder {
  SecretString text;   // "[Masked_Email_1]", "[TOKEN_1ce24e]"
  SecretString value;  // what it stood for
};

using Placeholders = std::vector<Placeholder, WipingAllocator<Placeholder>>;

// The placeholders of one cleaning, in text order, each once: the findings
// of `text` replaced as `mode` does (nothing for remove mode).
Placeholders placeholders_of(std::string_view text, std::span<const core::Finding> findings,
                             core::RedactionMode mode, const core::TokenKey& token_key);

// How a remembered prompt is shown: never by a value.
struct PromptSummary {
  std::uint64_t id = 0;
  std::int64_t time_ms = 0;  // when it was cleaned, milliseconds since the Unix epoch
  std::string first_words;   // of the cleaned text, which holds placeholders, not values
  std::uint64_t placeholder_count = 0;
};

struct RememberedPrompt {
  PromptSummary summary;
  Placeholders placeholders;
};

class ValueVault {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr std::size_t MAX_PROMPTS = 10;
  static constexpr std::chrono::minutes DEFAULT_IDLE_LIMIT{30};

  ValueVault();
  ValueVault(Clock clock, WallClock wall_clock);
  ~ValueVault();
  ValueVault(const ValueVault&) = delete;
  ValueVault& operator=(const ValueVault&) = delete;

  // Keeps one cleaned prompt; a cleaning without placeholders is not kept.
  // Answers the new prompt's id.
  std::optional<std::uint64_t> remember(std::string_view cleaned_text, Placeholders placeholders);

  // Newest first.
  std::vector<PromptSummary> prompts();

  // Runs `use` with the remembered prompts, newest first, under the lock;
  // counts as activity.
  void with_prompts(const std::function<void(std::span<const RememberedPrompt>)>& use);

  void forget();
  // Forgets everything when idle past the limit; answers whether it did.
  bool forget_if_idle();

  void set_idle_limit(std::chrono::minutes limit);
  std::chrono::minutes idle_limit() const;

 private:
  void forget_if_idle_locked();

  Clock clock_;
  WallClock wall_clock_;
  mutable std::mutex mutex_;
  std::vector<RememberedPrompt> prompts_;  // oldest first
  std::uint64_t next_id_ = 1;
  std::chrono::minutes idle_limit_ = DEFAULT_IDLE_LIMIT;
  std::chrono::steady_clock::time_point last_used_;
};

}  // namespace quillet
