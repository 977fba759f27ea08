// Capture groups: numbering, names, spans, and groups that take no part.
#include <gtest/gtest.h>

#include "regex_test_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::all_matches;
using test_support::compile_or_fail;
using test_support::first_match_groups;

struct GroupCase {
  std::string_view pattern;
  std::string_view text;
  MatchGroups expected;  // groups of the first match
};

void expect_groups(const std::vector<GroupCase>& cases) {
  for (const GroupCase& row : cases) {
    EXPECT_EQ(first_match_groups(row.pattern, row.text), row.expected)
        << "pattern: " << row.pattern << "\ntext: " << row.text;
  }
}

constexpr std::nullopt_t NONE = std::nullopt;

TEST(RegexGroups, CountedByOpeningParenthesisWithNamedGroupsIncluded) {
  expect_groups({
      {"(a)(?<x>b)(?P<y>c)(d)", "abcd", {Span{0, 4}, Span{0, 1}, Span{1, 2}, Span{2, 3}, Span{3, 4}}},
      {"((a)b)", "ab", {Span{0, 2}, Span{0, 2}, Span{0, 1}}},
      {"(?:a)(b)", "ab", {Span{0, 2}, Span{1, 2}}},
      {"(?i:(a))(b)", "Ab", {Span{0, 2}, Span{0, 1}, Span{1, 2}}},
      {"(?<year>\\d{4})-(?P<month>\\d\\d)", "on 2024-05", {Span{3, 10}, Span{3, 7}, Span{8, 10}}},
  });
  for (const auto& [pattern, groups] : std::vector<std::pair<std::string_view, std::size_t>>{
           {"abc", 0}, {"(a)(?<x>b)(?P<y>c)", 3}, {"(?:a)(?i)(?i:b)", 0}, {"((a)|(b))*", 3}, {"(a){1500}", 1}}) {
    const std::shared_ptr<const Pattern> compiled = compile_or_fail(pattern);
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(compiled->capture_count(), groups) << pattern;
  }
}

TEST(RegexGroups, GroupsThatTakeNoPartAreEmpty) {
  expect_groups({
      {"(a)|(b)", "b", {Span{0, 1}, NONE, Span{0, 1}}},
      {"(a)?b", "b", {Span{0, 1}, NONE}},
      {"(a)*b", "b", {Span{0, 1}, NONE}},
      {"x(a|(b))", "xa", {Span{0, 2}, Span{1, 2}, NONE}},
      {"()b", "b", {Span{0, 1}, Span{0, 0}}},
      {"(a*)b", "b", {Span{0, 1}, Span{0, 0}}},
  });
}

TEST(RegexGroups, RepeatedGroupsReportTheirLastIteration) {
  expect_groups({
      {"(\\w)+", "abc", {Span{0, 3}, Span{2, 3}}},
      {"(?:(a)|b)+", "ab", {Span{0, 2}, Span{0, 1}}},
      {"(a|ab)(c|bcd)(d*)", "abcd", {Span{0, 4}, Span{0, 1}, Span{1, 4}, Span{4, 4}}},
      {"(a+?)(a*)", "aaa", {Span{0, 3}, Span{0, 1}, Span{1, 3}}},
      {"(?U)(a+)(a*?)", "aaa", {Span{0, 3}, Span{0, 1}, Span{1, 3}}},
  });
}

TEST(RegexGroups, SpansAreByteOffsetsIntoUtf8) {
  expect_groups({
      {"(\u00E9+)(\\w)", "x\u00E9\u00E9\u4E2D", {Span{1, 8}, Span{1, 5}, Span{5, 8}}},
      {"(\\S+)\\s(\\S+)", "\u03B1\u03B2\u00A0\U0001F600", {Span{0, 10}, Span{0, 4}, Span{6, 10}}},
  });
}

TEST(RegexGroups, OnlyTheRequestedGroupsAreReported) {
  for (const auto& [requested, reported] :
       std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {1, 1}, {2, 2}, {3, 3}, {50, 3}}) {
    const std::vector<MatchGroups> matches = all_matches("(a)(b)", "xab", requested);
    ASSERT_EQ(matches.size(), 1u) << requested;
    EXPECT_EQ(matches[0].size(), reported) << requested;
    EXPECT_EQ(matches[0][0], (Span{1, 3}));
  }
}

}  // namespace
}  // namespace quillet::core::regex
