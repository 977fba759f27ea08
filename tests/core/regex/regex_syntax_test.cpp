// Pattern syntax, checked through what the compiled patterns match.
#include <gtest/gtest.h>

#include "regex_test_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::expect_matches;

TEST(RegexSyntax, EscapesDenoteTheirCharacters) {
  // A doubled backslash reaches the pattern parser, while a single one is resolved by the C++
  // compiler. The surrogate pair must come out as one code point, four bytes long, hence {1, 5}.
  expect_matches({
      {"\\x22", "say \"hi\"", {{4, 5}, {7, 8}}},
      {"\\x{22}", "\"", {{0, 1}}},
      {"\\.\\(\\)\\-\\/\\[\\]\\{\\}\\*\\+\\?\\|\\^\\$\\\\", "x.()-/[]{}*+?|^$\\", {{1, 17}}},
      {"\\_\\#\\ \\@", "_# @", {{0, 4}}},
      {"\\t\\n\\r\\f\\v\\a\\e", "\t\n\r\f\v\a\x1B", {{0, 7}}},
      {"\\u00e9", "caf\u00e9", {{3, 5}}},
      {"\\x{1F600}", "a\U0001F600", {{1, 5}}},
      {"\\uD83D\\uDE00", "a\U0001F600", {{1, 5}}},  // a UTF-16 surrogate pair
      {"\\\u2013", "a\u2013b", {{1, 4}}},             // escaped non-ASCII punctuation
      {"\u00e9+", "e\u00e9\u00e9", {{1, 5}}},
  });
}

TEST(RegexSyntax, BraceWithoutAValidCountIsLiteral) {
  // In "xxx x{,3}" the leading x's stay unmatched, which shows that {,3} is not read as "up to
  // three". The last row is the contrast, a valid count.
  expect_matches({
      {"x{", "x{", {{0, 2}}},
      {"x{,3}", "xxx x{,3}", {{4, 9}}},
      {"x{a}", "x{a}", {{0, 4}}},
      {"x{1", "x{1", {{0, 3}}},
      {"x{1,2", "x{1,2", {{0, 5}}},
      {"{", "a{", {{1, 2}}},
      {"a}", "a}", {{0, 2}}},
      {"x{ 2}", "x{ 2}", {{0, 5}}},
      {"a{2}", "aaa", {{0, 2}}},
  });
}

TEST(RegexSyntax, BracketClasses) {
  // A ']' is literal when it comes first, also after '^', and a '-' is literal at either edge or
  // after a class such as \w.
  expect_matches({
      {"[a-c]+", "xabcd", {{1, 4}}},
      {"[^a-c]+", "abxyc", {{2, 4}}},
      {"[]a]+", "x]a]b", {{1, 4}}},
      {"[^]a]+", "]a]bc", {{3, 5}}},
      {"[a-]+", "x-a-b", {{1, 4}}},
      {"[-a]+", "x-a-b", {{1, 4}}},
      {"[a\\-z]+", "b-az", {{1, 4}}},
      {"[\\w-.]+", "a-b.c d", {{0, 5}, {6, 7}}},
      {"[\\]\\\\]+", "a]\\b", {{1, 3}}},
      {"[\\x41-\\x{43}]+", "ABCD", {{0, 3}}},
      {"[\\b]", "a\bb", {{1, 2}}},  // backspace inside a class
      {"[.]", "a.b", {{1, 2}}},
      {"[$^|()*+?{}]+", "a$^|()*+?{}b", {{1, 11}}},
      {"[[a]+", "x[a[", {{1, 4}}},
      {"[\\x{0}-\\x{10FFFF}]", "\U0010FFFF", {{0, 4}}},
      {"[^\\x{0}-\\x{10FFFF}]", "anything", {}},  // an empty class never matches
      {"[^\\w\\W]", "a b", {}},
  });
}

TEST(RegexSyntax, PosixClassesInsideBrackets) {
  expect_matches({
      {"[[:digit:]]+", "a\u0663" "4b", {{1, 4}}},
      {"[[:alpha:]]+", "1\u00e9t\u00e92", {{1, 6}}},
      {"[[:^alpha:]]+", "ab12c", {{2, 4}}},
      {"[[:upper:][:digit:]]+", "aB1c", {{1, 3}}},
      {"[[:punct:]]+", "a$~{}.!b", {{1, 7}}},
      {"[[:space:]]+", "a \t\u00a0b", {{1, 5}}},
      {"[[:xdigit:]]+", "xBEEFy", {{1, 5}}},
      {"[[:word:]]+", "-a_\u00e9-", {{1, 5}}},
      {"[[:alpha]", "a:", {{0, 1}, {1, 2}}},  // not a POSIX class: '[' ':' 'a' ...
  });
}

TEST(RegexSyntax, UnicodePropertiesOutsideAndInsideClasses) {
  // \P{^L} negates twice and so equals \p{L}.
  expect_matches({
      {"\\p{Greek}+", "abc \u03b1\u03b2\u03b3", {{4, 10}}},
      {"\\p{Script=Greek}+", "\u03b1x", {{0, 2}}},
      {"\\pL+", "12\u00e9a3", {{2, 5}}},
      {"\\PL+", "ab12c", {{2, 4}}},
      {"\\p{^L}+", "ab12c", {{2, 4}}},
      {"\\P{^L}+", "ab12c", {{0, 2}, {4, 5}}},
      {"\\p{Lu}", "aBc", {{1, 2}}},
      {"\\p{L&}+", "aB1", {{0, 2}}},
      {"[\\p{Lu}\\d]+", "aB1c", {{1, 3}}},
      {"[^\\p{L}]+", "ab12c", {{2, 4}}},
  });
}

TEST(RegexSyntax, AlternationIsLeftmostFirst) {
  // An earlier branch wins even if a later one is longer. In "a||b" the empty branch outranks b,
  // so "b" gives only empty matches at 0 and 1.
  expect_matches({
      {"a|ab", "ab", {{0, 1}}},
      {"ab|a", "ab", {{0, 2}}},
      {"(?:a|ab)(?:c|bcd)", "abcd", {{0, 4}}},
      {"cat|category", "category", {{0, 3}}},
      {"a||b", "b", {{0, 0}, {1, 1}}},
      {"x|", "ax", {{0, 0}, {1, 2}}},
  });
}

TEST(RegexSyntax, GreedyAndLazyQuantifiers) {
  // Laziness shortens the end of a match but never moves its start: a*?b still takes all of "aab".
  // (?U) swaps the two meanings, so there a+? is the greedy form.
  expect_matches({
      {"a+", "aaa", {{0, 3}}},
      {"a+?", "aaa", {{0, 1}, {1, 2}, {2, 3}}},
      {"<.+>", "<a><b>", {{0, 6}}},
      {"<.+?>", "<a><b>", {{0, 3}, {3, 6}}},
      {"a{2,3}", "aaaaa", {{0, 3}, {3, 5}}},
      {"a{2,3}?", "aaaaa", {{0, 2}, {2, 4}}},
      {"a{2,}?", "aaaaa", {{0, 2}, {2, 4}}},
      {"ab??", "ab", {{0, 1}}},
      {"ab?", "ab", {{0, 2}}},
      {"a*?b", "aab", {{0, 3}}},
      {"(?U)a+", "aaa", {{0, 1}, {1, 2}, {2, 3}}},
      {"(?U)a+?", "aaa", {{0, 3}}},
      {"BEGIN[\\s\\S]*?END", "BEGIN\nx\nEND END", {{0, 11}}},
      {"BEGIN[\\s\\S]*END", "BEGIN\nx\nEND END", {{0, 15}}},
  });
}

}  // namespace
}  // namespace quillet::core::regex
