// `.`, anchors, and inline flags with their scoping.
#include <gtest/gtest.h>

#include "regex_test_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::expect_matches;

TEST(RegexFlags, DotMatchesAnyCharacterButNewlineUnlessDotAll) {
  expect_matches({
      {".", "\n", {}},
      {"(?s).", "\n", {{0, 1}}},
      {".", "\r", {{0, 1}}},
      {".", "\u00E9", {{0, 2}}},
      {".", "\U0001F600", {{0, 4}}},
      {".+", "ab\ncd", {{0, 2}, {3, 5}}},
      {"(?s).+", "ab\ncd", {{0, 5}}},
      {"(?s:.)(.)", "\n\n", {}},
      {"a(?s).b", "a\nb", {{0, 3}}},
  });
}

TEST(RegexFlags, AnchorsAreWholeTextUnlessMultiLine) {
  expect_matches({
      {"^a", "a\na", {{0, 1}}},
      {"(?m)^a", "a\na", {{0, 1}, {2, 3}}},
      {"a$", "a\na", {{2, 3}}},
      {"(?m)a$", "a\na", {{0, 1}, {2, 3}}},
      {"a$", "a\n", {}},  // no Perl-style match before a final newline
      {"(?m)a$", "a\n", {{0, 1}}},
      {"(?m)^", "a\nb\n", {{0, 0}, {2, 2}, {4, 4}}},
      {"\\Aa", "aa", {{0, 1}}},
      {"(?m)\\Aa", "a\na", {{0, 1}}},
      {"a\\z", "aa", {{1, 2}}},
      {"(?m)a\\z", "a\na", {{2, 3}}},
      {"^$", "", {{0, 0}}},
      {"^", "ab", {{0, 0}}},
  });
}

TEST(RegexFlags, WordBoundariesBetweenAsciiWords) {
  expect_matches({
      {"\\bcat\\b", "cat concat cat.", {{0, 3}, {11, 14}}},
      {"\\Bcat", "cat concat", {{7, 10}}},
      {"\\b", "ab cd", {{0, 0}, {2, 2}, {3, 3}, {5, 5}}},
      {"\\B", "ab", {{1, 1}}},
  });
}

TEST(RegexFlags, InlineFlagsLastToTheEndOfTheirGroup) {
  expect_matches({
      {"(?i)abc", "xABCx", {{1, 4}}},
      {"a(?i)b", "aB AB ab", {{0, 2}, {6, 8}}},
      {"(?i:a)b", "Ab AB", {{0, 2}}},
      {"(?i)a(?-i)b", "AB Ab", {{3, 5}}},
      {"(?:(?i)a)a", "AA Aa", {{3, 5}}},
      {"(?:a(?i)b|c)", "C aB", {{0, 1}, {2, 4}}},  // across the alternation, up to ')'
      {"(?i)a|b", "B", {{0, 1}}},
      {"(?i-i)a", "A", {}},
      {"(?is)a.", "A\n", {{0, 2}}},
      {"(?s-i:.)a", "\nA", {}},
      {"(?im)^a", "b\nA", {{2, 3}}},
  });
}

}  // namespace
}  // namespace quillet::core::regex
