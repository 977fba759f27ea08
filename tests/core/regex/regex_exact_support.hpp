// Runs patterns on the exact matcher directly, whatever Pattern would choose,
// so tests can hold it against RE2 on texts where RE2 is exact.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "regex/exact_compiler.hpp"
#include "regex/exact_matcher.hpp"
#include "regex/parser.hpp"
#include "regex_test_support.hpp"

namespace quillet::core::regex::test_support {

// Every match on the exact matcher with all groups; empty when the pattern
// does not compile.
inline std::vector<MatchGroups> exact_matches(std::string_view pattern, std::string_view text) {
  std::vector<MatchGroups> matches;
  Result<Syntax> syntax = parse(pattern);
  if (!syntax) {
    ADD_FAILURE() << "pattern " << pattern << " failed to parse: " << syntax.error();
    return matches;
  }
  Result<ExactProgram> program = compile_exact(*syntax);
  if (!program) {
    ADD_FAILURE() << "pattern " << pattern << " has no exact program: " << program.error();
    return matches;
  }
  for_each_exact_match(*program, text, syntax->capture_count + 1,
                       [&](const MatchGroups& found) { matches.push_back(found); });
  return matches;
}

// Every match through Pattern with all groups: RE2, on texts where RE2 is exact.
inline std::vector<MatchGroups> pattern_matches(std::string_view pattern, std::string_view text) {
  const std::shared_ptr<const Pattern> compiled = compile_or_fail(pattern);
  return compiled ? all_matches(pattern, text, compiled->capture_count() + 1) : std::vector<MatchGroups>{};
}

}  // namespace quillet::core::regex::test_support
