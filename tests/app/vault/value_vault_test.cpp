#include "app/vault/value_vault.hpp"

#include <gtest/gtest.h>

#include "app/vault/restore.hpp"
#include "quillet/core/clean.hpp"

namespace quillet {
namespace {

using namespace std::chrono_literals;

core::TokenKey test_key() {
  core::TokenKey key;
  key.bytes.fill(7);
  return key;
}

// A vault on a hand-wound clock.
struct Fixture {
  std::chrono::steady_clock::time_point now{};
  ValueVault vault{[this] { return now; }, [] { return std::chrono::system_clock::time_point(1700000000s); }};

  // Cleans `text` as the commands do and remembers it; answers the cleaned text.
  std::string clean(std::string_view text, core::RedactionMode mode) {
    const core::CleanResult cleaned = core::clean_text(text, 60, mode, {}, test_key()).value();
    vault.remember(cleaned.sanitized, placeholders_of(text, cleaned.findings, mode, test_key()));
    return cleaned.sanitized;
  }
  RestoreResult restore(std::string_view answer, std::optional<std::uint64_t> chosen = {}) {
    RestoreResult result;
    vault.with_prompts([&](std::span<const RememberedPrompt> prompts) { result = restore_answer(answer, prompts, chosen); });
    return result;
  }
};

TEST(ValueVault, RoundTripsAcrossSeveralPrompts) {
  struct Case {
    core::RedactionMode mode;
    const char* label;
  };
  const Case cases[] = {{core::RedactionMode::Mask, "mask"}, {core::RedactionMode::Tokenize, "tokenize"}};
  const std::string prompts[] = {
      "Write to ann@example.com and bob@example.org about the card 4111 1111 1111 1111.",
      "Call 415-555-2671 and mail carol@example.net, then ann@example.com again.",
      "The server at 10.1.2.3 rejects sk_live_abcdef0123456789abcdef01.",
  };
  for (const Case& c : cases) {
    Fixture f;
    for (const std::string& prompt : prompts) {
      const std::string cleaned = f.clean(prompt, c.mode);
      ASSERT_NE(cleaned, prompt) << c.label;
      // The answer quotes the newest prompt's cleaned text: all of it comes back.
      const RestoreResult restored = f.restore("Sure. " + cleaned);
      EXPECT_EQ(restored.restored, "Sure. " + prompt) << c.label;
      EXPECT_TRUE(restored.unknown.empty()) << c.label;
      EXPECT_TRUE(restored.ambiguous.empty()) << c.label;
    }
    EXPECT_EQ(f.vault.prompts().size(), 3u) << c.label;
  }
}

TEST(ValueVault, ChosenPromptFirstOthersOnlyWhenTheyAgree) {
  Fixture f;
  f.clean("mail ann@example.com", core::RedactionMode::Mask);                        // prompt 1
  f.clean("mail bob@example.org, call 415-555-2671", core::RedactionMode::Mask);  // prompt 2
  const auto prompts = f.vault.prompts();
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].first_words, "mail [Masked_Email_1], call [Masked_Phone_1]");  // newest first, no values

  const std::string answer = "[Masked_Email_1] [Masked_Phone_1] [Masked_Email_2] [TOKEN_abcdef] [Note_1]";
  // Default: the newest prompt.
  RestoreResult newest = f.restore(answer);
  EXPECT_EQ(newest.restored, "bob@example.org 415-555-2671 [Masked_Email_2] [TOKEN_abcdef] [Note_1]");
  EXPECT_EQ(newest.restored_count, 2u);
  EXPECT_EQ(newest.unknown, (std::vector<std::string>{"[Masked_Email_2]", "[TOKEN_abcdef]", "[Note_1]"}));
  EXPECT_EQ(newest.prompt_id, prompts[0].id);

  // The older prompt chosen: its email, the phone only the newer one knows.
  RestoreResult older = f.restore(answer, prompts[1].id);
  EXPECT_EQ(older.restored, "ann@example.com 415-555-2671 [Masked_Email_2] [TOKEN_abcdef] [Note_1]");

  // A third prompt with another phone: prompts 2 and 3 disagree, so prompt 1 can't pick one.
  f.clean("call 212-555-0188", core::RedactionMode::Mask);
  RestoreResult flagged = f.restore("[Masked_Phone_1]", prompts[1].id);
  EXPECT_EQ(flagged.restored, "[Masked_Phone_1]");
  EXPECT_EQ(flagged.ambiguous, (std::vector<std::string>{"[Masked_Phone_1]"}));
}

// Placeholders that came back changed are listed, not silently left; a
// prompt chosen but no longer remembered restores nothing instead of the
// newest prompt's values.
TEST(ValueVault, AlteredPlaceholdersAndAForgottenChoiceAreTold) {
  Fixture f;
  f.clean("mail ann@example.com", core::RedactionMode::Mask);
  const std::string answer =
      "[Masked_Email_1 ] [Masked_Email_01] \\[Masked\\_Email\\_1\\] \xEF\xBC\xBBMasked_Email_1\xEF\xBC\xBD "
      "[Masked_Email_1] [Masked_Email_9 ] \\[Masked_Email_1]";
  const RestoreResult result = f.restore(answer);
  EXPECT_EQ(result.restored_count, 2u);  // the last one's backslash stays before the value
  EXPECT_EQ(result.altered,
            (std::vector<std::string>{"[Masked_Email_1 ]", "[Masked_Email_01]", "\\[Masked\\_Email\\_1\\]",
                                      "\xEF\xBC\xBBMasked_Email_1\xEF\xBC\xBD"}));
  EXPECT_TRUE(result.unknown.empty());  // "[Masked_Email_9 ]" is no placeholder of any prompt

  const auto chosen = f.vault.prompts()[0].id;
  f.vault.forget();
  f.clean("mail bob@example.org", core::RedactionMode::Mask);
  const RestoreResult forgotten = f.restore("[Masked_Email_1]", chosen);
  EXPECT_TRUE(forgotten.chosen_forgotten);
  EXPECT_EQ(forgotten.restored, "");
  EXPECT_EQ(forgotten.restored_count, 0u);
}

// One pass over the answer with a table of the placeholders: 100,000
// distinct ones restore in well under a second (a benchmark times it; this
// only checks the result of a large case).
TEST(ValueVault, ManyDistinctPlaceholdersRestore) {
  std::vector<Placeholder> many;
  std::string answer;
  Placeholders placeholders;
  for (int i = 1; i <= 100000; ++i) {
    const std::string name = "[Ticket_" + std::to_string(i) + "]";
    placeholders.push_back({SecretString(name.begin(), name.end()), SecretString("T-" + std::to_string(i))});
    answer += name + ' ';
  }
  Fixture f;
  f.vault.remember("prompt", std::move(placeholders));
  const RestoreResult result = f.restore(answer);
  EXPECT_EQ(result.restored_count, 100000u);
  EXPECT_EQ(result.restored.substr(0, 18), "T-1 T-2 T-3 T-4 T-");
}

TEST(ValueVault, ForgetsOnRequestAndWhenIdle) {
  Fixture f;
  f.clean("mail ann@example.com", core::RedactionMode::Mask);
  f.now += 29min;
  EXPECT_EQ(f.restore("[Masked_Email_1]").restored, "ann@example.com");  // use restarts the idle time
  f.now += 29min;
  EXPECT_FALSE(f.vault.forget_if_idle());
  f.now += 1min;
  EXPECT_TRUE(f.vault.forget_if_idle());
  EXPECT_TRUE(f.vault.prompts().empty());
  EXPECT_EQ(f.restore("[Masked_Email_1]").unknown, (std::vector<std::string>{"[Masked_Email_1]"}));

  // A shorter limit applies at once; forget() drops everything.
  f.clean("mail ann@example.com", core::RedactionMode::Mask);
  f.now += 5min;
  f.vault.set_idle_limit(10min);
  EXPECT_EQ(f.vault.prompts().size(), 1u);
  f.now += 10min;
  EXPECT_TRUE(f.vault.prompts().empty());  // expiry is checked on every access, not only by the timer
  f.clean("mail ann@example.com", core::RedactionMode::Mask);
  f.vault.forget();
  EXPECT_TRUE(f.vault.prompts().empty());
}

TEST(ValueVault, KeepsTheLastPromptsAndNothingForRemoveMode) {
  Fixture f;
  EXPECT_EQ(f.clean("mail ann@example.com", core::RedactionMode::Remove), "mail ");
  EXPECT_TRUE(f.vault.prompts().empty());
  for (std::size_t i = 0; i < ValueVault::MAX_PROMPTS + 3; ++i) f.clean("mail ann@example.com", core::RedactionMode::Mask);
  EXPECT_EQ(f.vault.prompts().size(), ValueVault::MAX_PROMPTS);
}

TEST(FindPlaceholders, OnlyShapesQuilletWrites) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"[Masked_Email_12] and [TOKEN_0a1b2c]", {"[Masked_Email_12]", "[TOKEN_0a1b2c]"}},
      {"[x_0] [x_] [TOKEN_ABCDEF] [two words_1] [a]", {}},
      {"[[Ticket_3]] [Pro-Ject_7]", {"[Ticket_3]", "[Pro-Ject_7]"}},
      {"[unclosed_1 then [Badge_2]", {"[Badge_2]"}},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<std::string> found;
    for (const PlaceholderSpan& span : find_placeholders(text)) found.push_back(text.substr(span.start, span.end - span.start));
    EXPECT_EQ(found, expected) << text;
  }
}

}  // namespace
}  // namespace quillet
