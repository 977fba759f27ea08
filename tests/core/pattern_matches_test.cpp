#include "quillet/core/pattern_matches.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "quillet/core/detect.hpp"

namespace quillet::core {
namespace {

CustomPattern custom(std::string pattern, std::optional<std::string> flags = std::nullopt) {
  return CustomPattern{"id", "label", std::move(pattern), std::move(flags)};
}

std::vector<ByteSpan> whole_matches(const PatternMatches& found) {
  std::vector<ByteSpan> spans;
  for (const PatternMatch& match : found.matches) spans.push_back(*match.groups.at(0));
  return spans;
}

struct Accepted {
  std::string pattern;
  std::optional<std::string> flags;
  std::string text;
  std::vector<ByteSpan> spans;  // byte offsets
};

TEST(PatternMatches, AcceptedPatternsMatchAsTheScannerDoes) {
  const std::vector<Accepted> rows = {
      {"ORD-\\d{5}", std::nullopt, "ship ORD-12345 and ORD-9", {{5, 14}}},
      {"", std::nullopt, "ab", {{0, 0}, {1, 1}, {2, 2}}},
      {"x*", std::nullopt, "ab", {{0, 0}, {1, 1}, {2, 2}}},
      {"a|ab", std::nullopt, "ab", {{0, 1}}},  // leftmost-first, not longest
      // Only "i" has an effect; "m" and "s" are ignored as the scanner ignores them.
      {"abc", "gi", "xABC", {{1, 4}}},
      {"^b", "m", "a\nb", {}},
      {"a.b", "s", "a\nb", {}},
      // Unicode classes: \d takes any decimal digit, \w any letter.
      {"\\d+", std::nullopt, "x\xD9\xA3\xD9\xA4y", {{1, 5}}},  // Arabic-Indic 3 and 4
      {"\\w+", std::nullopt, "caf\xC3\xA9!", {{0, 5}}},
      // \b is a Unicode word boundary: no boundary between "é" and "t".
      {"\\bt", std::nullopt, "\xC3\xA9t t", {{4, 5}}},
      {"t\\b", std::nullopt, "t\xC3\xA9 t", {{4, 5}}},
      // Case folding beyond ASCII.
      {"\xC3\xA9T\xC3\xA9", "i", "\xC3\x89t\xC3\x89", {{0, 5}}},
  };
  for (const Accepted& row : rows) {
    SCOPED_TRACE("pattern: " + row.pattern + " text: " + row.text);
    const Result<PatternMatches> found = find_pattern_matches(custom(row.pattern, row.flags), row.text, 100);
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_EQ(whole_matches(*found), row.spans);
    EXPECT_FALSE(found->truncated);
  }
}

struct Refused {
  std::string pattern;
  std::string message;
};

TEST(PatternMatches, RefusedPatternsGiveTheScannersOwnMessage) {
  const std::vector<Refused> rows = {
      {"foo(?=bar)", "regex: look-ahead is not supported"},
      {"a(?!b)", "regex: look-ahead is not supported"},
      {"(?<=a)b", "regex: look-behind is not supported"},
      {"(a)\\1", "regex: back-references are not supported"},
      {"(a", "regex: missing )"},
      {"a++", "regex: possessive quantifiers are not supported"},
  };
  for (const Refused& row : rows) {
    SCOPED_TRACE(row.pattern);
    const Result<PatternMatches> found = find_pattern_matches(custom(row.pattern), "foobar ab", 100);
    ASSERT_FALSE(found.ok());
    EXPECT_NE(found.error().find(row.message), std::string::npos) << found.error();
    // The same pattern is what a scan skips without a word.
    EXPECT_TRUE(scan_text("foobar ab", 0, std::vector{custom(row.pattern)}).empty());
  }
}

TEST(PatternMatches, GroupsAndTheirNames) {
  const Result<PatternMatches> found =
      find_pattern_matches(custom("(?<user>\\w+)@(x)?(?P<host>\\w+)"), "at dana@host", 10);
  ASSERT_TRUE(found.ok()) << found.error();
  EXPECT_EQ(found->group_names, (std::vector<std::string>{"user", "", "host"}));
  ASSERT_EQ(found->matches.size(), 1u);
  const std::vector<std::optional<ByteSpan>> expected = {
      ByteSpan{3, 12}, ByteSpan{3, 7}, std::nullopt, ByteSpan{8, 12}};
  EXPECT_EQ(found->matches[0].groups, expected);
}

TEST(PatternMatches, StopsAtTheLimitAndSaysSo) {
  const std::string text(1500, 'a');
  const Result<PatternMatches> capped = find_pattern_matches(custom("a"), text, 1000);
  ASSERT_TRUE(capped.ok());
  EXPECT_EQ(capped->matches.size(), 1000u);
  EXPECT_TRUE(capped->truncated);
  EXPECT_EQ(*capped->matches.back().groups[0], (ByteSpan{999, 1000}));

  const Result<PatternMatches> exact = find_pattern_matches(custom("a"), std::string(1000, 'a'), 1000);
  ASSERT_TRUE(exact.ok());
  EXPECT_EQ(exact->matches.size(), 1000u);
  EXPECT_FALSE(exact->truncated);
}

TEST(PatternMatches, AgreesWithTheScannersCustomFindings) {
  // Texts without anything a built-in detector finds, at the lowest level.
  const std::vector<std::pair<CustomPattern, std::string>> cases = {
      {custom("t[a-z]+", "gi"), "The Tiger took TEA"},
      {custom("\\bx\\b"), "x \xC3\xA9x x_ x"},
      {custom("a*"), "baab"},
  };
  for (const auto& [pattern, text] : cases) {
    SCOPED_TRACE(pattern.pattern);
    const Result<PatternMatches> found = find_pattern_matches(pattern, text, 100);
    ASSERT_TRUE(found.ok()) << found.error();
    std::vector<ByteSpan> scanned;
    for (const Finding& finding : scan_text(text, 0, std::vector{pattern})) {
      scanned.push_back({static_cast<std::size_t>(finding.start), static_cast<std::size_t>(finding.end)});
    }
    EXPECT_EQ(whole_matches(*found), scanned);
  }
}

}  // namespace
}  // namespace quillet::core
