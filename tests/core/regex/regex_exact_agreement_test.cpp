// The exact matcher against RE2 on ASCII texts, where RE2's word boundaries
// are exact too: every match of the find-all walk, with every group, must be
// the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtin_pattern.hpp"
#include "quillet/core/detect.hpp"
#include "regex_exact_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::exact_matches;
using test_support::pattern_matches;

void expect_agreement(std::string_view pattern, std::string_view text) {
  EXPECT_EQ(exact_matches(pattern, text), pattern_matches(pattern, text))
      << "pattern: " << pattern << "\ntext: " << text.substr(0, 200);
}

std::string repeated(std::string_view unit, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

// Texts the built-in detectors fire on, and near misses beside them.
const std::vector<std::string> DETECTOR_TEXTS = {
    "",
    "mail jane.doe+tag@example.co.uk or x@y.z, not a@b or @c.com",
    "keys: sk_live_4eC39HqLyjWDarjtT1zdp7dc sk-test-abcdef ghp_0123456789abcdefXYZ "
    "xoxb-1234-5678-abcdefghij AKIAIOSFODNN7EXAMPLE AKIAIOSFODNN7EXAMPL",
    "call (555) 123-4567 or 555.123.4567 or 555-123-45678; ssn 123-45-6789 but 1123-45-6789",
    "jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U end",
    "cards 4111 1111 1111 1111, 5500-0000-0000-0004, 340000000000009, 6011000000000004x",
    "hosts 192.168.0.1 10.0.0.255 256.1.1.1 1.2.3.4.5 01.02.03.04",
    "-----BEGIN RSA PRIVATE KEY-----\nMIIEpAIBAAKCAQEA\n-----END RSA PRIVATE KEY----- and "
    "-----BEGIN PRIVATE KEY-----\nabc\n-----END PRIVATE KEY-----",
    "password: hunter2hunter2 Token='abcdefghijkl' API-KEY=0123456789abc secrets: \"zzzzzzzzzzzzz\"",
    "blob QWxhZGRpbjpvcGVuIHNlc2FtZQ0123456789+/abc_def-ghi and aaaaaaaaaaaaaaaaaaaaaaa1 "
    "x" + repeated("Ab1", 40) + "/ done",
    "line one\nline_two\r\n\tthird-line\n",
};

TEST(RegexExactAgreement, BuiltInDetectorsOnAsciiText) {
  for (const Detector& detector : DETECTORS) {
    for (const std::string& text : DETECTOR_TEXTS) expect_agreement(detector.regex.source(), text);
  }
}

// Texts every custom pattern below runs on.
const std::vector<std::string> SHARED_TEXTS = {
    "",
    "a",
    "ab",
    "abcd",
    "aab aaab b",
    "ba\nab\n\naa",
    "<a><bb>",
    "Hello HELLO hello hELLo",
    "kK kelvin",
    "a_b c-d\n\ne.f g",
    "abababab",
    "foo.bar foo_bar foobar barfoo",
    "--_ -x-",
    "bbbc",
    "x" + repeated("a", 1600) + "b",
};

TEST(RegexExactAgreement, CustomPatternsOnAsciiText) {
  const std::string_view patterns[] = {
      // alternation priority, leftmost first
      "a|ab", "ab|a", "(a|ab)(c|bcd)(d*)", "(b|ba|bab)(a*)", "foo|foobar|bar",
      // greedy and lazy
      "a+", "a+?", "a*?b", "(a+)(a*)", "(a+?)(a*)", "<.*>", "<.*?>", "(?U)a+", "(?U)a+?",
      // nested and optional groups
      "((a)(b(c)))", "(a(b)?)+", "((a)|b)+", "(a)?b", "(a)?(b)?c", "(?:(a)|(b))*", "(?P<x>a)(?<y>b)?",
      // anchors in both modes
      "^a", "a$", "(?m)^a", "(?m)a$", "\\Aa|b\\z", "(?m)^$", "^", "$", "(?m)^", "(?m)$", "(?m)^.*$",
      // empty matches and empty loops
      "", "a*", "x?", "(?:)", "(a*)*", "(a*)+", "(|a)*", "(a|)*", "(|a)+", "(a*?)*", "((a)|b?)*",
      "(?:a?)*?b", "(?:\\b)*a", "(?:a\\b|)*", "(a?)*?b", "(?:(?:)*)*", "(?:$|a)*", "(?:.*?)+\\b",
      "(.*?)+-", "(?:[ab]*?)+$", "(b*?)+c",
      // counted repetition, including beyond RE2's own limit
      "a{2,4}", "a{2,4}?", "(ab){3}", "(a){2,}", "a{0}b", "(a){0}", "a{1500}", "(?:a|b){1001,}",
      "x(a){0,1100}?b", "x(a){1500,}(b)", "xa{1599,1700}?b", "(?:(a)|b){2}",
      // case-insensitive literals and classes
      "(?i)hello", "(?i)[a-z]+", "(?i)[^k]+", "(?i)k", "(?i)HeLLo|(?-i)hello",
      // word boundaries
      "\\b\\w+\\b", "\\Bb\\B", "b\\b", "\\b", "\\B", "\\b(foo|bar)\\b", "(?:\\B|\\b)a", "\\b[a-z]{2,}?",
      // classes and dot
      "[^a]+", ".", "(?s).+", "\\s+", "\\W+", "[[:punct:]]",
  };
  for (std::string_view pattern : patterns) {
    for (const std::string& text : SHARED_TEXTS) expect_agreement(pattern, text);
  }
}

// Inside a loop whose body can match empty, RE2's choice moves with where
// capture groups sit (adding "()" in front changes its match). The exact
// matcher keeps the order a backtracking matcher follows: an empty
// iteration ends the loop.
TEST(RegexExactAgreement, LoopsOverEmptyBodiesKeepTheBacktrackingOrder) {
  const struct {
    std::string_view pattern;
    std::string_view text;
    std::vector<Span> expected;
  } cases[] = {
      {"(?:(\\s?)*?)*", " ", {{0, 0}, {1, 1}}},
      {"((?:(\\s?)*?)*)", " ", {{0, 0}, {1, 1}}},
      {"(?:|((-)?){0,})*", "-", {{0, 0}, {1, 1}}},
      {"()(?:|((-)?){0,})*", "-", {{0, 0}, {1, 1}}},
      {"(?:(b?)*?\\B*)+", "b", {{0, 0}, {1, 1}}},
      {"((?:(b?)*?\\B*)+|)", "b", {{0, 0}, {1, 1}}},
  };
  for (const auto& row : cases) {
    std::vector<Span> spans;
    for (const MatchGroups& match : exact_matches(row.pattern, row.text)) spans.push_back(*match[0]);
    EXPECT_EQ(spans, row.expected) << row.pattern;
  }
}

}  // namespace
}  // namespace quillet::core::regex
