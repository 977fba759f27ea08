// Counted repetition, including counts beyond RE2's own limit of 1000.
//
// Texts put a marker before each run so that few match attempts are alive at
// once; a run of thousands of identical characters with no marker makes every
// position a live start and the tests slow.
#include <gtest/gtest.h>

#include <string>

#include "regex_test_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::first_match_groups;
using test_support::match_spans;

std::string repeated(std::string_view unit, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

std::string run(std::size_t count) { return "b" + repeated("a", count); }

struct CountCase {
  std::string pattern;
  std::string text;
  std::vector<Span> expected;
};

void expect_counts(const std::vector<CountCase>& cases) {
  for (const CountCase& row : cases) {
    EXPECT_EQ(match_spans(row.pattern, row.text), row.expected)
        << "pattern: " << row.pattern << "\ntext length: " << row.text.size();
  }
}

TEST(RegexRepetition, ExactCountsAboveOneThousand) {
  expect_counts({
      {"ba{1500}", run(1500), {{0, 1501}}},
      {"ba{1500}", run(1499), {}},
      {"ba{2500}", run(2600) + run(2500), {{0, 2501}, {2601, 5102}}},
      {"ba{1500}$", run(1501), {}},
      {"b(?:ab){1200}", "x" + repeated("bab", 1) + repeated("ab", 1199), {{1, 2402}}},
      {"b\\d{1001}", "b" + repeated("\u0663", 1001), {{0, 2003}}},
  });
}

TEST(RegexRepetition, OpenAndBoundedRangesAboveOneThousand) {
  expect_counts({
      {"ba{1001,}", run(1000), {}},
      {"ba{1001,}", run(1001), {{0, 1002}}},
      {"ba{1001,}", run(1500), {{0, 1501}}},
      {"ba{1001,}?", run(1500), {{0, 1002}}},
      {"ba{0,2100}", run(2200), {{0, 2101}}},
      {"ba{0,2100}?", run(2200), {{0, 1}}},
      {"ba{1100,1200}", run(1300), {{0, 1201}}},
      {"ba{1100,1200}?", run(1300), {{0, 1101}}},
      {"ba{0,2100}?c", run(2000) + "c", {{0, 2002}}},
      {"ba{0,1100}c", run(1101) + "c", {}},
      {"ba{2,1500}c", run(1400) + "c", {{0, 1402}}},
  });
}

TEST(RegexRepetition, GreedyTakesTheMostAndLazyTheLeast) {
  const struct {
    std::string_view pattern;
    std::size_t run_length;
    MatchGroups expected;
  } cases[] = {
      {"b(a{0,2100})(a*)", 2200, {Span{0, 2201}, Span{1, 2101}, Span{2101, 2201}}},
      {"b(a{0,2100}?)(a*)", 2200, {Span{0, 2201}, Span{1, 1}, Span{1, 2201}}},
      {"b(a{1100,1200})(a*)", 1300, {Span{0, 1301}, Span{1, 1201}, Span{1201, 1301}}},
      {"b(a{1100,1200}?)(a*)", 1300, {Span{0, 1301}, Span{1, 1101}, Span{1101, 1301}}},
      {"(?U)b(a{0,1200})(a*?)", 1300, {Span{0, 1301}, Span{1, 1}, Span{1, 1301}}},
      {"b(a{0,1200}?)(a{200})$", 1300, {Span{0, 1301}, Span{1, 1101}, Span{1101, 1301}}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(first_match_groups(row.pattern, run(row.run_length)), row.expected) << row.pattern;
  }
}

TEST(RegexRepetition, NestedCountsWhoseProductExceedsOneThousand) {
  expect_counts({
      {"b(?:a{30}){40}", run(1200), {{0, 1201}}},
      {"b(?:a{30}){40}", run(1199), {}},
      {"b(?:a{1000}){3}", run(3000), {{0, 3001}}},
      {"(?:(?:ab){50}c){30}", "x" + repeated(repeated("ab", 50) + "c", 30), {{1, 3031}}},
      {"b(?:a{2}){1500}", run(3001), {{0, 3001}}},
      {"b(?:a{2}c){0,600}", "b" + repeated("aac", 650), {{0, 1801}}},
      {"b(?:a{2}c){0,1100}", "b" + repeated("aac", 1150), {{0, 3301}}},
  });
}

TEST(RegexRepetition, GroupsInExpandedRepeatsKeepTheirNumbers) {
  const std::string text = run(1500) + "c";
  const struct {
    std::string pattern;
    std::string text;
    MatchGroups expected;
  } cases[] = {
      {"b(a){1500}(c)", text, {Span{0, 1502}, Span{1500, 1501}, Span{1501, 1502}}},
      {"b(?<x>a){1001,}(?P<y>c)", text, {Span{0, 1502}, Span{1500, 1501}, Span{1501, 1502}}},
      {"b(a){0,2000}(c)", text, {Span{0, 1502}, Span{1500, 1501}, Span{1501, 1502}}},
      {"b(a){0,2000}?(c)", text, {Span{0, 1502}, Span{1500, 1501}, Span{1501, 1502}}},
      {"b(a){0,2000}(c)", "bc", {Span{0, 2}, std::nullopt, Span{1, 2}}},
      {"b(?:(a)([a-z])){1200}", "b" + repeated("ab", 1200), {Span{0, 2401}, Span{2399, 2400}, Span{2400, 2401}}},
  };
  for (const auto& row : cases) EXPECT_EQ(first_match_groups(row.pattern, row.text), row.expected) << row.pattern;
}

TEST(RegexRepetition, LargestAcceptedCountsCompile) {
  expect_counts({
      {"a{100000}|b", "ab", {{1, 2}}},
      {"ba{0,10000}", run(10005), {{0, 10001}}},
      {"b(?:a?){10000}c", run(3) + "c", {{0, 5}}},
      {"b(?:a*c){9999}", "b" + repeated("ac", 9999), {{0, 19999}}},
      {"b(?:(?:a?){100}){100}", run(10005), {{0, 10001}}},
  });
}

}  // namespace
}  // namespace quillet::core::regex
