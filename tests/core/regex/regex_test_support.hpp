// Helpers for the regex tests: compile a pattern and collect its matches.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "regex/regex.hpp"

namespace quillet::core::regex {

inline void PrintTo(const Span& span, std::ostream* out) {
  *out << "[" << span.start << "," << span.end << ")";
}

namespace test_support {

inline std::shared_ptr<const Pattern> compile_or_fail(std::string_view pattern) {
  Result<std::shared_ptr<const Pattern>> compiled = Pattern::compile(pattern);
  if (!compiled) {
    ADD_FAILURE() << "pattern " << pattern << " failed to compile: " << compiled.error();
    return nullptr;
  }
  return compiled.value();
}

// Every match with `groups` groups each; empty when the pattern does not compile.
inline std::vector<MatchGroups> all_matches(std::string_view pattern, std::string_view text,
                                            std::size_t groups) {
  std::vector<MatchGroups> matches;
  const std::shared_ptr<const Pattern> compiled = compile_or_fail(pattern);
  if (!compiled) return matches;
  const Subject subject(text);
  compiled->for_each_match(subject, groups, [&](const MatchGroups& found) { matches.push_back(found); });
  return matches;
}

// The whole-match spans, in find-all order.
inline std::vector<Span> match_spans(std::string_view pattern, std::string_view text) {
  std::vector<Span> spans;
  for (const MatchGroups& match : all_matches(pattern, text, 1)) spans.push_back(*match.at(0));
  return spans;
}

// The groups of the first match; empty when there is none.
inline MatchGroups first_match_groups(std::string_view pattern, std::string_view text) {
  const std::vector<MatchGroups> matches = all_matches(pattern, text, 100);
  return matches.empty() ? MatchGroups{} : matches.front();
}

// One row of a match table: every match of `pattern` in `text`.
struct MatchCase {
  std::string_view pattern;
  std::string_view text;
  std::vector<Span> expected;
};

inline void expect_matches(const std::vector<MatchCase>& cases) {
  for (const MatchCase& row : cases) {
    EXPECT_EQ(match_spans(row.pattern, row.text), row.expected)
        << "pattern: " << row.pattern << "\ntext: " << row.text;
  }
}

}  // namespace test_support
}  // namespace quillet::core::regex
