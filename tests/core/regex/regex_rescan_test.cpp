// Walking every match of a long text: patterns whose searches could each run
// over the same stretch of text again are recognised, walked on the exact
// matcher, and still give the matches RE2's walk gives.
#include <gtest/gtest.h>
#include <re2/re2.h>

#include <string>
#include <vector>

#include "builtin_pattern.hpp"
#include "quillet/core/detect.hpp"
#include "regex/exact_compiler.hpp"
#include "regex/parser.hpp"
#include "regex/re2_emitter.hpp"
#include "regex/rescan_risk.hpp"
#include "regex/utf8.hpp"
#include "regex_exact_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::exact_matches;
using test_support::pattern_matches;

bool at_risk(std::string_view pattern) {
  Result<Syntax> syntax = parse(pattern);
  EXPECT_TRUE(syntax) << pattern;
  if (!syntax) return false;
  Result<ExactProgram> program = compile_exact(*syntax);
  EXPECT_TRUE(program) << pattern;
  return program && may_rescan_quadratically(*program);
}

TEST(RegexRescanRisk, FlagsPatternsWhoseSearchesRunOnPastTheirMatch) {
  const struct {
    std::string_view pattern;
    bool at_risk;
  } cases[] = {
      // A higher-ranked branch runs to the end of the line, then the match is
      // the lower one; the next search does the same from one further on.
      {".*y|", true},
      {".*y|x", true},
      {"a+b|a", true},
      {"[A-Za-z0-9]+@corp\\.com|[A-Za-z0-9]{8}", true},
      {"(?:aa)*b|a", true},
      // Started before the match and still running after it.
      {"a[ a]*=|\\s", true},
      {".*y\\b|x", true},
      // Found by timing random patterns on long texts of their own alphabet.
      {"(?:(?:.* +)+[a-z]{2,4}|\\d ?[a-z]*)?", true},
      {"[a-z]+  [a-z]*?\\d*y*?|y*?", true},
      {"(?:\\d{2,4})|(?:[ab]+?)*b+?|[ab]+|\\w(?:(?:\\w+?)\\dx+)?", true},
      // A MATCH behind an assertion that may fail (^, $) cuts nothing off
      // for sure: the branches after it still run.
      {"(?:[a-z]??\\B[ab]*?\\W*?(?:(?m:^))|b+?)", true},
      {"a|(?:$\\s*?)|(?:[a-z]+)?\\s+", true},
      {"$|[ab]+?\\b(?m:^)[ab]|(?:\\d?)+", true},
      // Whatever outlives the match dies within a bounded distance, or
      // cannot run over text where the next match lies.
      {"\\d+", false},
      {"x*", false},
      {"foo|bar", false},
      {"\\d+-\\d+", false},
      {"[a-z]+@x", false},
      {"[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}", false},
      {"(?i)password\\s*[:=]\\s*\\S+", false},
      {"ab|a", false},
      {"a{2,5}b|a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(at_risk(c.pattern), c.at_risk) << c.pattern;
}

// The built-in patterns run on every scan and must keep RE2's speed.
TEST(RegexRescanRisk, NoBuiltInPatternIsAtRisk) {
  for (const Detector& detector : DETECTORS) {
    EXPECT_FALSE(at_risk(detector.regex.source())) << detector.label;
  }
}

// Every match with all groups, found by restarting RE2 after each one: the
// walk Pattern uses on texts where the risk does not arise.
std::vector<MatchGroups> re2_walk(std::string_view pattern, std::string_view text) {
  const Syntax syntax = std::move(parse(pattern).value());
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingUTF8);
  const RE2 re2(emit_re2(syntax.root).value(), options);
  const std::size_t groups = syntax.capture_count + 1;
  std::vector<re2::StringPiece> found(groups);
  std::vector<MatchGroups> matches;
  std::size_t pos = 0;
  std::optional<std::size_t> previous_end;
  const re2::StringPiece whole(text.data(), text.size());
  while (pos <= text.size() &&
         re2.Match(whole, pos, text.size(), RE2::UNANCHORED, found.data(), int(groups))) {
    MatchGroups match(groups);
    for (std::size_t i = 0; i < groups; ++i) {
      if (found[i].data() == nullptr) continue;
      const auto start = static_cast<std::size_t>(found[i].data() - text.data());
      match[i] = Span{start, start + found[i].size()};
    }
    const Span span = *match[0];
    if (span.start != span.end || span.start != previous_end) matches.push_back(match);
    pos = span.start != span.end   ? span.end
          : span.end < text.size() ? span.end + utf8_length_at(text, span.end)
                                   : span.end + 1;
    previous_end = span.end;
  }
  return matches;
}

std::string repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Long enough that Pattern walks the risky patterns on the exact matcher,
// short enough that RE2's quadratic walk is still quick as the reference.
TEST(RegexRescanRisk, LongTextsGiveTheSameMatchesAsRe2) {
  const struct {
    std::string_view pattern;
    std::string text;
  } cases[] = {
      {".*y|", repeat("x", 6000)},
      {".*y|x", repeat("x", 3000) + "y" + repeat("x", 3000) + "\n" + repeat("x", 100)},
      {"(x)(.*y)|(x)", repeat("x", 2000) + "y" + repeat("x", 3000)},
      {"a+b|a", repeat("a", 5000) + "b" + repeat("a", 500)},
      {"(?:aa)*b|a", repeat("a", 4001) + "b" + repeat("a", 1000)},
      {"a[ a]*=|\\s", repeat("a ", 3000) + "=" + repeat(" a", 100)},
      {"[A-Za-z0-9]+@corp\\.com|[A-Za-z0-9]{8}",
       repeat("Zm9vYmFy", 700) + "@corp.com " + repeat("Q", 800)},
      {"(?m)^.*k$|.", repeat("ab\n", 2000) + "k"},
  };
  for (const auto& c : cases) {
    ASSERT_GT(c.text.size(), 4096u) << c.pattern;
    const std::vector<MatchGroups> expected = re2_walk(c.pattern, c.text);
    EXPECT_EQ(pattern_matches(c.pattern, c.text), expected) << c.pattern;
    EXPECT_EQ(exact_matches(c.pattern, c.text), expected) << c.pattern;
  }
}

// Threads the exact matcher learnt to be dead ends are dropped only where
// they are: a later search that reaches the same place by another route, or
// the same instruction elsewhere, still matches.
TEST(RegexRescanRisk, DeadEndsAreKeptToTheirPlace) {
  const struct {
    std::string_view pattern;
    std::string_view text;
  } cases[] = {
      {".*y|x", "xxxy\nxxxx\nxy"},
      {"b.*y|.", "bxxx\nbxy bxxxy"},
      {"(?:ab)+c|a", "abababa ababc abab"},
      {"\\b.*\\d\\b|x", "x x9 xx xx9x x"},
      {"(a|ab)(c|bcd)(d*)", "abcd abcd abcdd"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(exact_matches(c.pattern, c.text), re2_walk(c.pattern, c.text)) << c.pattern;
}

}  // namespace
}  // namespace quillet::core::regex
