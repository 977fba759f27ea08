#include "quillet/core/segments.hpp"

#include <gtest/gtest.h>

#include "quillet/core/clean.hpp"

namespace quillet::core {
namespace {

using T = FindingType;

Finding at(T type, std::uint64_t start, std::uint64_t end, std::optional<std::string> label = {}) {
  return Finding{type, start, end, std::move(label)};
}

CustomPattern custom(std::string label, std::string pattern) {
  return CustomPattern{"id", std::move(label), std::move(pattern), std::nullopt};
}

TEST(BuildSegments, MaskNumbersEachTypeInTextOrder) {
  const std::string text = "a@b.co, c@d.co and 555-123-4567 and a@b.co";
  EXPECT_EQ(clean_text(text, 50, RedactionMode::Mask, {}).sanitized,
            "[Masked_Email_1], [Masked_Email_2] and [Masked_Phone_1] and [Masked_Email_3]");
}

TEST(BuildSegments, SegmentsSplitPlainAndRedactedWithoutEmptyPieces) {
  const std::string text = "a@b.co x c@d.co";
  const std::vector<Finding> findings = {at(T::EMAIL, 0, 6), at(T::EMAIL, 9, 15)};
  EXPECT_EQ(build_segments(text, findings, RedactionMode::Mask),
            (std::vector<Segment>{{"[Masked_Email_1]", true, T::EMAIL},
                                  {" x ", false, std::nullopt},
                                  {"[Masked_Email_2]", true, T::EMAIL}}));
  EXPECT_EQ(build_segments("plain", {}, RedactionMode::Mask),
            (std::vector<Segment>{{"plain", false, std::nullopt}}));
  EXPECT_TRUE(build_segments("", {}, RedactionMode::Mask).empty());
}

TEST(BuildSegments, CustomFindingsShareOneCounter) {
  const auto result = clean_text("T-1 B-2 T-3", 0, RedactionMode::Mask,
                                 std::vector{custom("Ticket", "T-\\d"), custom("Badge", "B-\\d")});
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
    EXPECT_EQ(join_segments("x", findings, RedactionMode::Mask), c.expected) << c.label;
  }
  // A custom finding without a label falls back to the type's mask name.
  const std::vector<Finding> unlabeled = {at(T::CUSTOM, 0, 1)};
  EXPECT_EQ(join_segments("x", unlabeled, RedactionMode::Mask), "[Masked_Custom_1]");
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
    EXPECT_EQ(join_segments("x", findings, RedactionMode::Mask), expected);
  }
}

TEST(Tokenize, ValueDerivedTokens) {
  // Expected values computed independently of this code.
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "[TOKEN_017862]"},
      {"", "[TOKEN_000000]"},
      {"secret-value-123", "[TOKEN_64e0c7]"},  // negative hash, eight hex digits: leading six kept
      {"a@b.co", "[TOKEN_56c6c6]"},
      {"caf\xC3\xA9", "[TOKEN_5a0c60]"},  // hashed over UTF-8 bytes
  };
  for (const auto& [value, token] : cases) EXPECT_EQ(tokenize_value(value), token) << value;
}

TEST(Tokenize, SameValueSameTokenAcrossCalls) {
  const auto first = clean_text("a@b.co and a@b.co", 0, RedactionMode::Tokenize, {});
  EXPECT_EQ(first.sanitized, "[TOKEN_56c6c6] and [TOKEN_56c6c6]");
  EXPECT_EQ(clean_text("to a@b.co", 0, RedactionMode::Tokenize, {}).sanitized, "to [TOKEN_56c6c6]");
}

TEST(BuildSegments, RemoveDeletesExactlyTheMatch) {
  EXPECT_EQ(clean_text("mail a@b.co now\r\n", 0, RedactionMode::Remove, {}).sanitized, "mail  now\r\n");
}

TEST(BuildSegments, ZeroLengthAndTouchingFindings) {
  const std::string text = "ab";
  const std::vector<Finding> zero = {at(T::CUSTOM, 1, 1, "Gap")};
  EXPECT_EQ(join_segments(text, zero, RedactionMode::Mask), "a[Gap_1]b");
  EXPECT_EQ(join_segments(text, zero, RedactionMode::Tokenize), "a[TOKEN_000000]b");
  EXPECT_EQ(join_segments(text, zero, RedactionMode::Remove), "ab");

  const std::vector<Finding> touching = {at(T::CUSTOM, 0, 1, "A"), at(T::CUSTOM, 1, 2, "B")};
  EXPECT_EQ(join_segments(text, touching, RedactionMode::Mask), "[A_1][B_2]");
}

TEST(CleanText, NoFindingsLeavesTextUnchanged) {
  const auto result = clean_text("nothing here\n  at all", 100, RedactionMode::Mask, {});
  EXPECT_EQ(result.sanitized, "nothing here\n  at all");
  EXPECT_TRUE(result.findings.empty());
  EXPECT_EQ(result.leak_score, 100);
}

TEST(CleanText, CarriesFindingsAndScore) {
  const auto result = clean_text("mail a@b.co", 60, RedactionMode::Mask, {});
  EXPECT_EQ(result.sanitized, "mail [Masked_Email_1]");
  ASSERT_EQ(result.findings.size(), 1u);
  EXPECT_EQ(result.findings[0], (Finding{T::EMAIL, 5, 11, std::nullopt}));
  EXPECT_EQ(result.leak_score, 88);
}

}  // namespace
}  // namespace quillet::core
