// \b and \B beside non-ASCII characters, where RE2's ASCII-only boundaries
// are wrong and Pattern must give the Unicode answer.
#include <gtest/gtest.h>

#include <string>

#include "regex_test_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::expect_matches;
using test_support::first_match_groups;

TEST(RegexWordBoundary, NonAsciiLettersAreWordCharacters) {
  expect_matches({
      {"\\bfoo\\b", "\u00E9foo", {}},
      {"\\bfoo\\b", "foo\u00E9", {}},
      {"\\bfoo\\b", "\u00E9 foo", {{3, 6}}},
      {"\\bfoo\\b", "\u00E9\u2014foo", {{5, 8}}},  // EM DASH is not a word character
      {"\\b\\w+\\b", "na\u00EFve caf\u00E9", {{0, 6}, {7, 12}}},
      {"\\b\\w\\b", "\u00E9 a\u00E9 \u4E2D", {{0, 2}, {7, 10}}},
      {"\\bx", "e\u0301x \u0301x", {}},  // combining marks are word characters
      {"\\b", "\u00E9", {{0, 0}, {2, 2}}},
      {"\\bcaf\u00E9\\b", "caf\u00E9s caf\u00E9.", {{7, 12}}},
      {"(?i)\\bstra\u00DFe\\b", "STRA\u1E9EE xstra\u00DFe", {{0, 8}}},
  });
}

TEST(RegexWordBoundary, DecimalDigitsBeyondAsciiAreWordCharacters) {
  expect_matches({
      {"\\b\\d+\\b", "\u0663\u0663 12", {{0, 4}, {5, 7}}},  // ARABIC-INDIC DIGIT THREE
      {"\\b\\d+\\b", "a\u0663 \u00E912", {}},
      {"\\b12\\b", "\u066312 12", {{5, 7}}},
      {"\\b\\d\\b", "\u00B2 \u0663", {{3, 5}}},  // SUPERSCRIPT TWO is no word character
  });
}

TEST(RegexWordBoundary, NotWordBoundary) {
  expect_matches({
      {"\\Bfoo", "\u00E9foo \u00E9 foo", {{2, 5}}},
      {"foo\\B", "foo\u00E9 foo", {{0, 3}}},
      {"\\B\\w+", "\u00E9\u00E9 ab", {{2, 4}, {6, 7}}},
      {"\\B", "\u00E9a", {{2, 2}}},
      // Inside a multi-byte character there is no position at all, even
      // when no word character is near.
      {"\\B", "a\u2014", {{4, 4}}},
      {"\\B", "\u2014\u2014", {{0, 0}, {3, 3}, {6, 6}}},
      {"\\B-", "a\u2014-", {{4, 5}}},
  });
}

TEST(RegexWordBoundary, SecretPatternNeedsABoundaryBeforeTheToken) {
  const std::string token = "aB3dE5fG7hJ9kL1mN2pQ4rS6tU8vW0";
  const std::string_view secret = "\\b[A-Za-z0-9+/_-]{24,}\\b";
  const std::string after_letter = "\u00E9" + token;
  const std::string after_space = "\u00E9 " + token;
  const std::string before_letter = token + "\u00E9";
  const std::string after_digit = "\u0663" + token;
  expect_matches({
      {secret, after_letter, {}},
      {secret, after_space, {{3, 3 + token.size()}}},
      {secret, before_letter, {}},
      {secret, after_digit, {}},
      {secret, "x " + after_letter + " " + token, {{35, 65}}},
  });
}

TEST(RegexWordBoundary, GroupsOnTheExactPath) {
  const struct {
    std::string_view pattern;
    std::string_view text;
    MatchGroups expected;
  } cases[] = {
      {"\\b(\\w+)@(\\w+)\\b", "\u00E9 jos\u00E9@h\u00F4te", {Span{3, 14}, Span{3, 8}, Span{9, 14}}},
      {"(?i)\\b(?:token|password)\\b\\W{0,4}(\\w{4,})", "x\u00E9password: abcd \u00E9 Token: s\u00E9cret",
       {Span{21, 35}, Span{28, 35}}},
      {"\\b(a)?(\u00E9+)\\b", "\u00E9\u00E9 a\u00E9", {Span{0, 4}, std::nullopt, Span{0, 4}}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(first_match_groups(row.pattern, row.text), row.expected) << row.pattern;
  }
}

TEST(RegexWordBoundary, TextBeforeTheResumePointIsContext) {
  // After the first match the search resumes mid-text; what precedes it
  // still decides \b, ^ and \A.
  expect_matches({
      {"a|\\bb", "\u00E9ab", {{2, 3}}},
      {"a|\\Bb", "\u00E9ab", {{2, 3}, {3, 4}}},
      {"(?m)^b|a|\\bz", "\u00E9ab\nb", {{2, 3}, {5, 6}}},
      {"\\Ab|a|\\bz", "\u00E9ab", {{2, 3}}},
  });
}

TEST(RegexWordBoundary, IllFormedBytesAreNotWordCharacters) {
  expect_matches({
      {"\\b\\w+\\b", "\u00E9\xFF" "ab\xC3", {{0, 2}, {3, 5}}},
      {"\\b\\w+\\b|.", "\xFF\u00E9", {{1, 3}}},
      {"\\B", "\xE2\x82\u00E9", {{0, 0}}},
  });
}

}  // namespace
}  // namespace quillet::core::regex
