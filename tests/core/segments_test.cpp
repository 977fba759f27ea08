#include "quillet/core/segments.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "quillet/core/clean.hpp"
#include "quillet/core/detect.hpp"

namespace quillet::core {
namespace {

using T = FindingType;

Finding at(T type, std::uint64_t start, std::uint64_t end, std::optional<std::string> label = {}) {
  return Finding{type, start, end, std::move(label)};
}

// A fixed key (bytes 0 to 31) so that tokens can be written down; the
// expected tokens were computed with Python's hmac module.
TokenKey test_key() {
  TokenKey key;
  for (std::size_t i = 0; i < key.bytes.size(); ++i) key.bytes[i] = static_cast<std::uint8_t>(i);
  return key;
}
const TokenKey KEY = test_key();

CustomPattern custom(std::string label, std::string pattern) {
  return CustomPattern{"id", std::move(label), std::move(pattern), std::nullopt};
}

TEST(BuildSegments, MaskNumbersEachTypeInTextOrder) {
  const std::string text = "a@b.co, c@d.co and 555-123-4567 and a@b.co";
  EXPECT_EQ(clean_text(text, 50, RedactionMode::Mask, {}, KEY).value().sanitized,
            "[Masked_Email_1], [Masked_Email_2] and [Masked_Phone_1] and [Masked_Email_3]");
}

TEST(BuildSegments, SegmentsSplitPlainAndRedactedWithoutEmptyPieces) {
  const std::string text = "a@b.co x c@d.co";
  const std::vector<Finding> findings = {at(T::EMAIL, 0, 6), at(T::EMAIL, 9, 15)};
  EXPECT_EQ(build_segments(text, findings, RedactionMode::Mask, KEY),
            (std::vector<Segment>{{"[Masked_Email_1]", true, T::EMAIL},
                                  {" x ", false, std::nullopt},
                                  {"[Masked_Email_2]", true, T::EMAIL}}));
  EXPECT_EQ(build_segments("plain", {}, RedactionMode::Mask, KEY),
            (std::vector<Segment>{{"plain", false, std::nullopt}}));
  EXPECT_TRUE(build_segments("", {}, RedactionMode::Mask, KEY).empty());
}

TEST(BuildSegments, CustomFindingsShareOneCounter) {
  const auto result = clean_text("T-1 B-2 T-3", 0, RedactionMode::Mask,
                                 std::vector{custom("Ticket", "T-\\d"), custom("Badge", "B-\\d")}, KEY).value();
  EXPECT_EQ(result.sanitized, "[Ticket_1] [Badge_2] [Ticket_3]");
}

TEST(BuildSegments, MaskLabelWhiteSpace) {
  struct Case {
    std::string label;
    std::string expected;
  };
  const Case cases[] = {
      {"  my  label ", "[my__label_1]"},
      {"   ", "[_1]"},
      {"\xC2\xA0tab\tand\xE2\x80\x83" "em\xE3\x80\x80", "[tab_and_em_1]"},  // NBSP, tab, em space, ideographic space
      {"Ünïcode", "[Ünïcode_1]"},
  };
  for (const Case& c : cases) {
    const std::vector<Finding> findings = {at(T::CUSTOM, 0, 1, c.label)};
    EXPECT_EQ(join_segments("x", findings, RedactionMode::Mask, KEY), c.expected) << c.label;
  }
  // A custom finding without a label falls back to the type's mask name.
  const std::vector<Finding> unlabeled = {at(T::CUSTOM, 0, 1)};
  EXPECT_EQ(join_segments("x", unlabeled, RedactionMode::Mask, KEY), "[Masked_Custom_1]");
}

TEST(BuildSegments, MaskNamesOfEveryType) {
  const std::pair<T, const char*> names[] = {
      {T::EMAIL, "[Masked_Email_1]"},        {T::API_KEY, "[HIDDEN_API_KEY_1]"},
      {T::PHONE, "[Masked_Phone_1]"},        {T::CREDENTIAL, "[HIDDEN_CREDENTIAL_1]"},
      {T::SSN, "[Masked_SSN_1]"},            {T::JWT, "[HIDDEN_JWT_1]"},
      {T::CREDIT_CARD, "[Masked_CreditCard_1]"}, {T::IP_ADDRESS, "[Masked_IP_1]"},
      {T::PRIVATE_KEY, "[HIDDEN_PRIVATE_KEY_1]"}, {T::SECRET, "[HIDDEN_SECRET_1]"},
  };
  for (const auto& [type, expected] : names) {
    const std::vector<Finding> findings = {at(type, 0, 1)};
    EXPECT_EQ(join_segments("x", findings, RedactionMode::Mask, KEY), expected);
  }
}

TEST(Tokenize, HmacSha256MatchesPublishedVectors) {
  // RFC 4231 test cases 1, 2 and 6 (a key longer than the hash's block).
  const auto hex = [](const std::array<std::uint8_t, 32>& digest) {
    std::string out;
    char two[3];
    for (const std::uint8_t b : digest) {
      std::snprintf(two, sizeof two, "%02x", b);
      out += two;
    }
    return out;
  };
  const std::vector<std::uint8_t> key1(20, 0x0b);
  EXPECT_EQ(hex(hmac_sha256(key1, "Hi There")),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  const std::string jefe = "Jefe";
  const std::vector<std::uint8_t> key2(jefe.begin(), jefe.end());
  EXPECT_EQ(hex(hmac_sha256(key2, "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  const std::vector<std::uint8_t> key6(131, 0xaa);
  EXPECT_EQ(hex(hmac_sha256(key6, "Test Using Larger Than Block-Size Key - Hash Key First")),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Tokenize, KeyedTokens) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "[TOKEN_f01337]"},
      {"", "[TOKEN_d38b42]"},
      {"a@b.co", "[TOKEN_1ce24e]"},
      {"caf\xC3\xA9", "[TOKEN_08e9f6]"},  // hashed over UTF-8 bytes
  };
  for (const auto& [value, token] : cases) EXPECT_EQ(tokenize_value(value, KEY), token) << value;
  // Without the key the token can't be recomputed: another key, another token.
  EXPECT_NE(tokenize_value("abc", TokenKey{}), tokenize_value("abc", KEY));
}

TEST(Tokenize, SameValueSameTokenAcrossCalls) {
  const auto first = clean_text("a@b.co and a@b.co", 0, RedactionMode::Tokenize, {}, KEY).value();
  EXPECT_EQ(first.sanitized, "[TOKEN_1ce24e] and [TOKEN_1ce24e]");
  EXPECT_EQ(clean_text("to a@b.co", 0, RedactionMode::Tokenize, {}, KEY).value().sanitized, "to [TOKEN_1ce24e]");
}

TEST(Tokenize, ValuesSharingATokenInOneTextAreMadeDistinct) {
  // v2487 and v6114 share the token 183197 under the test key.
  ASSERT_EQ(tokenize_value("v2487", KEY), "[TOKEN_183197]");
  ASSERT_EQ(tokenize_value("v6114", KEY), "[TOKEN_183197]");
  const std::string text = "v2487 v6114 v2487 v6114";
  const std::vector<Finding> findings = {at(T::CUSTOM, 0, 5, "V"), at(T::CUSTOM, 6, 11, "V"),
                                         at(T::CUSTOM, 12, 17, "V"), at(T::CUSTOM, 18, 23, "V")};
  const std::string joined = "[TOKEN_183197] [TOKEN_528edd] [TOKEN_183197] [TOKEN_528edd]";
  EXPECT_EQ(join_segments(text, findings, RedactionMode::Tokenize, KEY), joined);
  EXPECT_EQ(tokenize_value("v6114", KEY, 1), "[TOKEN_528edd]");
  // Alone in a text, each keeps its own token.
  EXPECT_EQ(join_segments("v6114", std::vector{at(T::CUSTOM, 0, 5, "V")}, RedactionMode::Tokenize, KEY),
            "[TOKEN_183197]");
}

TEST(BuildSegments, RemoveDeletesExactlyTheMatch) {
  EXPECT_EQ(clean_text("mail a@b.co now\r\n", 0, RedactionMode::Remove, {}, KEY).value().sanitized, "mail  now\r\n");
}

TEST(BuildSegments, ZeroLengthAndTouchingFindings) {
  const std::string text = "ab";
  const std::vector<Finding> zero = {at(T::CUSTOM, 1, 1, "Gap")};
  EXPECT_EQ(join_segments(text, zero, RedactionMode::Mask, KEY), "a[Gap_1]b");
  EXPECT_EQ(join_segments(text, zero, RedactionMode::Tokenize, KEY), "a[TOKEN_d38b42]b");
  EXPECT_EQ(join_segments(text, zero, RedactionMode::Remove, KEY), "ab");

  const std::vector<Finding> touching = {at(T::CUSTOM, 0, 1, "A"), at(T::CUSTOM, 1, 2, "B")};
  EXPECT_EQ(join_segments(text, touching, RedactionMode::Mask, KEY), "[A_1][B_2]");
}

TEST(CleanText, NoFindingsLeavesTextUnchanged) {
  const auto result = clean_text("nothing here\n  at all", 100, RedactionMode::Mask, {}, KEY).value();
  EXPECT_EQ(result.sanitized, "nothing here\n  at all");
  EXPECT_TRUE(result.findings.empty());
  EXPECT_EQ(result.leak_score, 100);
}

TEST(CleanText, CarriesFindingsAndScore) {
  const auto result = clean_text("mail a@b.co", 60, RedactionMode::Mask, {}, KEY).value();
  EXPECT_EQ(result.sanitized, "mail [Masked_Email_1]");
  ASSERT_EQ(result.findings.size(), 1u);
  EXPECT_EQ(result.findings[0], (Finding{T::EMAIL, 5, 11, std::nullopt}));
  EXPECT_EQ(result.leak_score, 88);
}

// A cleaned text holds nothing to clean: scanned again (the check of a
// copy, a text cleaned twice) it finds no value where one was, whatever
// the placeholder stands in.
TEST(CleanText, ACleanedTextHasNothingLeftToFind) {
  const std::string text =
      "see http://someusername:Sup3rS3cret99@example.com/cache/, redis://bob:An0therPass77@localhost/0, "
      "curl -u admin:Hunter2Hunter2 https://api.example.com, password: Winter2024!Secure, "
      "mail ann@example.com, key AKIAIOSFODNN7EXAMPLE, card 4111 1111 1111 1111";
  for (const RedactionMode mode : {RedactionMode::Mask, RedactionMode::Tokenize}) {
    const auto cleaned = clean_text(text, 80, mode, {}, KEY).value();
    EXPECT_GE(cleaned.findings.size(), 7u);
    const auto again = clean_text(cleaned.sanitized, 80, mode, {}, KEY).value();
    EXPECT_TRUE(again.findings.empty()) << cleaned.sanitized;
    EXPECT_EQ(again.sanitized, cleaned.sanitized);
  }
}

TEST(CleanText, SizeIsCountedExactlyBeforeBuilding) {
  const std::string text = "T-1 a@b.co T-2 555-123-4567 T-3 a@b.co";
  const std::vector patterns{custom(" Big  ticket ", "T-\\d")};
  for (const RedactionMode mode : {RedactionMode::Mask, RedactionMode::Tokenize, RedactionMode::Remove}) {
    const auto findings = scan_text(text, 60, patterns);
    EXPECT_EQ(cleaned_size(text, findings, mode), join_segments(text, findings, mode, KEY).size());
  }
}

// An empty pattern matches between every two characters; with a long label
// the placeholders of a megabyte would take gigabytes. Refused in words
// that name the pattern, before anything is built.
TEST(CleanText, OutputFarLargerThanTheTextIsRefused) {
  const std::string text(1 << 20, 'x');
  const std::string label = "Box " + std::string(10'000, 'b');
  const auto refused = clean_text(text, 60, RedactionMode::Mask, std::vector{custom(label, "")}, KEY);
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error().starts_with("the cleaned text would be larger than 68 MiB; check the custom pattern 'Box bbb"))
      << refused.error();
  // The same pattern with a short label stays within bounds and is built.
  const auto built = clean_text(text, 60, RedactionMode::Mask, std::vector{custom("B", "")}, KEY);
  ASSERT_TRUE(built.ok()) << built.error();
  EXPECT_TRUE(built->sanitized.starts_with("[B_1]x[B_2]x"));
}

}  // namespace
}  // namespace quillet::core
