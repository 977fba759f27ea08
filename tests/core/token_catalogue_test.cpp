#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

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
  // One character changed: the CRC32 no longer matches, so npm's row stays silent.
  token.text[10] = token.text[10] == 'a' ? 'b' : 'a';
  EXPECT_TRUE(scan_text(token.text, 20, {}).empty()) << token.text;
}

}  // namespace
}  // namespace quillet::core
