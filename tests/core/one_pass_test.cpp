// The one prefilter pass over a text changes nothing: every pattern of the
// scan plan finds the same matches with the pass's hints as when it walks
// the whole text alone.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "builtin_pattern.hpp"
#include "fake_tokens.hpp"
#include "regex/pattern_set.hpp"
#include "regex/regex.hpp"
#include "scan_plan.hpp"

namespace quillet::core {
namespace {

// Text that looks like what people paste, cut up: tokens whole and in
// pieces, digits and separators, words in several scripts, stray bytes.
std::string random_text(std::mt19937_64& rng, std::size_t target) {
  static const std::vector<std::string> PIECES = {
      " ", " ", "\n", ".", ":", "-", "_", "/", "@", "=", "+", "'", "\"", "(", ")", "::", "..",
      "password", "DB_PASSWORD=", "token: ", "secret_key", "é", "ü", "К", "日本", "ſ", "K",
      "\xC3", "\xE2\x82", "\xFF", "0", "1", "12", "123", "4111", "192.168.", "+44 ", "+1 ",
      "xoxb-", "ghp_", "sk-", "AKIA", "eyJ", "-----BEGIN ", "PRIVATE KEY-----", "-----END ",
      "https://", "user:", "example.com", "DE89", "curl -u ", "Authorization: Bearer ",
      "abcdef", "ABCDEF", "QWERTYZ", "xyz", "2001:db8", "fe80", "Passwort: ", "mot de passe : "};
  std::string text;
  const auto& templates = quillet::testing::token_templates();
  while (text.size() < target) {
    const auto roll = rng() % 100;
    if (roll < 8) {
      std::string token = quillet::testing::make_token(templates[rng() % templates.size()], rng).text;
      if (rng() % 3 == 0) token.resize(rng() % (token.size() + 1));  // a piece of one
      text += token;
    } else if (roll < 30) {
      const char* alphabets[] = {"0123456789", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                 "0123456789abcdef", "A1b2C3d4E5f6+/_-="};
      const std::string_view chars = alphabets[rng() % 5];
      const std::size_t n = 1 + rng() % 40;
      for (std::size_t i = 0; i < n; ++i) text += chars[rng() % chars.size()];
    } else {
      text += PIECES[rng() % PIECES.size()];
    }
  }
  return text;
}

std::vector<regex::MatchGroups> walk(const regex::Pattern& pattern, const regex::Subject& subject,
                                     const regex::MatchEnds* ends) {
  std::vector<regex::MatchGroups> out;
  pattern.for_each_match(
      subject, pattern.capture_count() + 1, [&](const regex::MatchGroups& groups) { out.push_back(groups); },
      ends);
  return out;
}

TEST(OnePass, EveryPatternFindsWhatItFindsAlone) {
  const ScanPlan& plan = scan_plan();
  std::mt19937_64 rng(2026);
  std::size_t compared = 0;
  std::size_t with_matches = 0;
  for (int round = 0; round < 40; ++round) {
    // Short texts, and texts long enough for the matcher's long-text paths.
    const std::string text = random_text(rng, round % 4 == 0 ? 6000 : 300 + rng() % 1500);
    const regex::Subject subject(text);
    const regex::Candidates candidates = plan.set.scan(text);
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
      const auto alone = walk(*plan.rows[i].pattern, subject, nullptr);
      if (candidates.none(i)) {
        EXPECT_TRUE(alone.empty()) << "row " << i << " said to have no match in: " << text;
        continue;
      }
      EXPECT_EQ(walk(*plan.rows[i].pattern, subject, candidates.ends(i)), alone)
          << "row " << i << " in: " << text;
      ++compared;
      if (!alone.empty()) ++with_matches;
    }
  }
  EXPECT_GT(with_matches, 100u);  // the texts do exercise the patterns
  EXPECT_GT(compared, with_matches);
}

// The built-in patterns build their matchers on their first match, so a
// process builds only those its texts call for; every one of them must
// build, which is checked here rather than met one day in a user's text.
TEST(OnePass, EveryBuiltInPatternBuildsItsMatchers) {
  std::vector<std::string_view> sources;
  for (const TokenFormat& format : token_formats()) sources.push_back(format.pattern);
  for (const Detector& detector : DETECTORS) sources.push_back(detector.regex.source());
  for (std::string_view source : sources) {
    const auto built = regex::Pattern::compile(source, regex::Pattern::Build::Now);
    EXPECT_TRUE(built.ok()) << source << ": " << (built.ok() ? "" : built.error());
  }
}

TEST(OnePass, ThePrefilterCoversAlmostEveryPattern) {
  const ScanPlan& plan = scan_plan();
  EXPECT_GE(plan.set.prefiltered_count() * 10, plan.set.size() * 9)
      << plan.set.prefiltered_count() << " of " << plan.set.size();
}

TEST(OnePass, MatchEndsSkipOnlyWhereNoMatchCanStart) {
  auto compiled = regex::Pattern::compile("ab[0-9]{2}");
  ASSERT_TRUE(compiled.ok());
  std::vector<const regex::Pattern*> patterns{compiled.value().get()};
  const regex::PatternSet set = regex::PatternSet::build(patterns);
  ASSERT_EQ(set.prefiltered_count(), 1u);
  const std::string text = "xxxxxxxxxxxxxxxx ab12 yyyyyyyyyyyy ab34";
  const regex::Candidates candidates = set.scan(text);
  const regex::MatchEnds* ends = candidates.ends(0);
  ASSERT_NE(ends, nullptr);
  EXPECT_EQ(ends->search_from(0), 17u);   // the first match ends at 21 and is 4 bytes long
  EXPECT_EQ(ends->search_from(21), 35u);  // the second ends at 39
  EXPECT_EQ(ends->search_from(40), std::nullopt);
  EXPECT_TRUE(set.scan("nothing here").none(0));
}

}  // namespace
}  // namespace quillet::core
