#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "fake_tokens.hpp"
#include "quillet/core/detect.hpp"

namespace quillet::core {
namespace {

using quillet::testing::FakeToken;
using quillet::testing::token_templates;

// The finding that covers the secret whole, or nullptr.
const Finding* covering(const std::vector<Finding>& findings, const FakeToken& token, std::size_t offset) {
  for (const Finding& f : findings) {
    if (f.start <= offset + token.secret_start && f.end >= offset + token.secret_end) return &f;
  }
  return nullptr;
}

TEST(TokenCatalogue, HoldsAtLeast150FormatsEachNamed) {
  EXPECT_GE(token_formats().size(), 150u);
  for (const TokenFormat& format : token_formats()) {
    EXPECT_FALSE(format.provider.empty()) << format.pattern;
    EXPECT_FALSE(format.kind.empty()) << format.pattern;
  }
}

// Every template, pasted in a sentence, is found whole at the default
// sensitivity and at High, and names its provider where it is a key.
TEST(TokenCatalogue, FindsEveryFakeTokenWholeAtMediumAndHigh) {
  std::mt19937_64 rng(19);
  const std::string before = "here is the key: ";
  for (const auto& t : token_templates()) {
    for (int round = 0; round < 5; ++round) {
      const FakeToken token = quillet::testing::make_token(t, rng);
      const std::string text = before + token.text + " for the build box.";
      for (const Sensitivity sensitivity : {Sensitivity{60}, Sensitivity{80}}) {
        const auto findings = scan_text(text, sensitivity, {});
        const Finding* found = covering(findings, token, before.size());
        EXPECT_NE(found, nullptr) << t.family << " " << t.kind << " at " << int(sensitivity) << ": " << token.text;
        if (found == nullptr) continue;
        if (found->type == FindingType::API_KEY && !found->provider.empty()) {
          EXPECT_EQ(found->provider, t.family) << token.text;
        }
      }
    }
  }
}

// The lowest sensitivity at which a row runs.
Sensitivity sensitivity_of(SensitivityLevel level) {
  switch (level) {
    case SensitivityLevel::Low: return 20;
    case SensitivityLevel::Medium: return 50;
    case SensitivityLevel::High: return 80;
  }
  return 80;
}

std::string row_name(const TokenFormat& format) {
  return std::string(format.provider) + " " + std::string(format.kind);
}

// Every row of the catalogue has a sample, and each sample is found whole,
// naming the row's provider, at the lowest sensitivity the row runs at; its
// near-miss (a character short or long, the wrong alphabet or checksum) is
// never taken for that provider's token, even at High.
TEST(TokenCatalogue, EveryRowFindsItsSampleAndNotItsNearMiss) {
  const std::string before = "the value is ";
  const std::string after = " and nothing else.";
  std::mt19937_64 rng(29);
  for (const TokenFormat& format : token_formats()) {
    std::size_t samples = 0;
    for (const auto& t : token_templates()) {
      if (t.family != format.provider || t.kind != format.kind) continue;
      ++samples;
      for (int round = 0; round < 3; ++round) {
        const FakeToken token = quillet::testing::make_token(t, rng);
        const auto findings = scan_text(before + token.text + after, sensitivity_of(format.min_level), {});
        const Finding* found = covering(findings, token, before.size());
        EXPECT_NE(found, nullptr) << row_name(format) << ": " << token.text;
        if (found == nullptr) continue;
        EXPECT_EQ(found->provider, format.provider) << row_name(format) << ": " << token.text;
      }
      if (t.near_miss.empty()) continue;
      for (int round = 0; round < 3; ++round) {
        const FakeToken near = quillet::testing::make_token(quillet::testing::near_miss_of(t), rng);
        for (const Finding& f : scan_text(before + near.text + after, 80, {})) {
          const bool touches = f.start < before.size() + near.text.size() && f.end > before.size();
          EXPECT_FALSE(touches && f.provider == format.provider)
              << row_name(format) << " took its near-miss: " << near.text;
        }
      }
    }
    EXPECT_GT(samples, 0u) << row_name(format) << " has no sample in tests/support/fake_tokens.cpp";
  }
}

// Every sample names a row that exists, so a renamed row cannot leave its
// samples testing nothing.
TEST(TokenCatalogue, EverySampleNamesARow) {
  std::set<std::pair<std::string_view, std::string_view>> rows;
  for (const TokenFormat& format : token_formats()) rows.insert({format.provider, format.kind});
  for (const auto& t : token_templates()) {
    EXPECT_TRUE(rows.count({t.family, t.kind})) << t.family << " " << t.kind;
  }
}

// A token is one run: the same characters with one more of its alphabet
// after it, or with a letter of another alphabet inside it, are not the
// provider's token.
TEST(TokenCatalogue, TokensEndWhereTheirAlphabetEnds) {
  struct Case {
    const char* text;
    std::string_view provider;
  };
  const Case cases[] = {
      {"AIzaSyB1c2d3e4f5g6h7i8j9k0LmNoPqRsTuV-W_", "Google"},      // 36 after the prefix
      {"glpat-Ab3dEf6hIj9kLm2nOp5q-", "GitLab"},                   // 21
      {"dop_v1_0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdeF", "DigitalOcean"},
      {"sk-lf-1a2b3c4d-5e6f-7a8b-9c0d-1e2f3a4b5c6", "Langfuse"},  // 11 in the last group
      {"API-ABCDEFGHIJKLMNOPQRSTUVWXYZ", "Octopus Deploy"},        // no digit
  };
  for (const Case& c : cases) {
    for (const Finding& f : scan_text(c.text, 80, {})) EXPECT_NE(f.provider, c.provider) << c.text;
  }
}

TEST(TokenCatalogue, ProviderIsNamedEvenWhereTheOlderKeyPatternMatchesTheSameSpan) {
  std::mt19937_64 rng(7);
  for (const auto& t : token_templates()) {
    if (t.family != "GitHub" && t.family != "Stripe") continue;
    const FakeToken token = quillet::testing::make_token(t, rng);
    const auto findings = scan_text(token.text, 20, {});
    ASSERT_EQ(findings.size(), 1u) << token.text;
    EXPECT_EQ(findings[0].type, FindingType::API_KEY);
    EXPECT_EQ(findings[0].provider, t.family);
  }
}

TEST(TokenCatalogue, PlaceholdersAreNotKeys) {
  for (const auto& t : token_templates()) {
    const FakeToken token = quillet::testing::make_placeholder(t);
    const std::string text = "set it to " + token.text + " first";
    for (const Finding& f : scan_text(text, 80, {})) {
      EXPECT_FALSE(f.type == FindingType::API_KEY && f.start <= 10 + token.secret_start &&
                   f.end >= 10 + token.secret_end)
          << t.family << " " << t.kind << ": " << token.text;
    }
  }
  // Documentation fills keys by counting, and AWS ends its examples with EXAMPLE.
  for (const char* text : {"AIzaSyabcdefghijklmnopqrstuvwxyz1234567", "AKIAIOSFODNN7EXAMPLE"}) {
    for (const Finding& f : scan_text(text, 80, {})) EXPECT_TRUE(f.provider.empty()) << text;
  }
  for (const char* text : {"AKIAXXXXXXXXXXXXXXXX", "ghp_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                           "sk_live_aaaaaaaaaaaaaaaaaaaaaaaa", "token: <your-token-here>",
                           "GITHUB_TOKEN=${GITHUB_TOKEN}", "password: ********************"}) {
    EXPECT_TRUE(scan_text(text, 80, {}).empty()) << text;
  }
}

TEST(TokenCatalogue, ChecksummedTokensNeedTheirChecksum) {
  std::mt19937_64 rng(3);
  const auto& templates = token_templates();
  const auto npm = std::find_if(templates.begin(), templates.end(),
                                [](const auto& t) { return t.family == "npm"; });
  ASSERT_NE(npm, templates.end());
  FakeToken token = quillet::testing::make_token(*npm, rng);
  ASSERT_EQ(scan_text(token.text, 20, {}).size(), 1u);
  EXPECT_EQ(scan_text(token.text, 20, {})[0].provider, "npm");
  // One character changed: the CRC32 no longer matches, so npm's row stays
  // silent; the token is still an API key of the known prefix, unnamed.
  token.text[10] = token.text[10] == 'a' ? 'b' : 'a';
  const auto findings = scan_text(token.text, 20, {});
  ASSERT_EQ(findings.size(), 1u) << token.text;
  EXPECT_EQ(findings[0].type, FindingType::API_KEY);
  EXPECT_TRUE(findings[0].provider.empty()) << token.text;
}

}  // namespace
}  // namespace quillet::core
