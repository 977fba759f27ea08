// The find-all walk: where the search resumes and which empty matches count.
#include <gtest/gtest.h>

#include "regex_test_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::expect_matches;

TEST(RegexFindAll, EmptyMatchesAdvanceByWholeCharacters) {
  expect_matches({
      {"a*", "ab", {{0, 1}, {2, 2}}},
      {"", "a\u00E9", {{0, 0}, {1, 1}, {3, 3}}},
      {"", "", {{0, 0}}},
      {"x*", "\u00E9\U0001F600", {{0, 0}, {2, 2}, {6, 6}}},
      {"a*", "baaa", {{0, 0}, {1, 4}}},
      {"a*?", "aa", {{0, 0}, {1, 1}, {2, 2}}},
      {"a??", "ab", {{0, 0}, {1, 1}, {2, 2}}},
  });
}

TEST(RegexFindAll, EmptyMatchRightAfterAMatchIsSkipped) {
  expect_matches({
      {"a|", "ab", {{0, 1}, {2, 2}}},
      {"\\d*", "12x34", {{0, 2}, {3, 5}}},
      {"(?m)$|a", "a\na", {{0, 1}, {2, 3}}},
  });
}

TEST(RegexFindAll, NonEmptyMatchesResumeAtTheirEnd) {
  expect_matches({
      {"aa", "aaaaa", {{0, 2}, {2, 4}}},
      {"\\w+", "na\u00EFve caf\u00E9", {{0, 6}, {7, 12}}},
      {"\u00E9+", "a\u00E9\u00E9 b\u00E9", {{1, 5}, {7, 9}}},
  });
}

TEST(RegexFindAll, TextBeforeTheResumePointIsContext) {
  expect_matches({
      {"^a", "aaa", {{0, 1}}},
      {"\\Aa", "aaa", {{0, 1}}},
      {"\\Ba", "aaa", {{1, 2}, {2, 3}}},
      {"\\ba", "aaa a", {{0, 1}, {4, 5}}},
      {"(?m)^a", "aa\naa", {{0, 1}, {3, 4}}},
  });
}

TEST(RegexFindAll, EmptyAndInvalidUtf8Texts) {
  expect_matches({
      {"a", "", {}},
      {"", std::string_view(), {{0, 0}}},
      {"a", "\xFF" "a\xC3", {{1, 2}}},
      {"", "\xFF" "a", {{0, 0}, {1, 1}, {2, 2}}},
  });
}

}  // namespace
}  // namespace quillet::core::regex
