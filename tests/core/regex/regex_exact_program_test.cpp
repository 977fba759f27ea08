// The exact program's size rule: counted repetition is written out, and a
// pattern with \b or \B whose program would pass the limit fails to compile.
#include <gtest/gtest.h>

#include <string>

#include "regex/exact_compiler.hpp"
#include "regex/parser.hpp"
#include "regex_test_support.hpp"

namespace quillet::core::regex {
namespace {

using test_support::expect_matches;

TEST(RegexExactProgram, LargeCountsWithWordBoundariesCompile) {
  const std::string text = "\u00E9 " + std::string(100000, 'a');
  expect_matches({{"\\ba{100000}\\b", text, {{3, 100003}}}});
}

std::string groups(std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += "(a)";
  return out;
}

TEST(RegexExactProgram, ProgramBeyondTheLimitFailsCleanly) {
  // x{40000} fits beside one group; beside sixty, whose slots every thread
  // carries, it does not.
  const struct {
    std::string pattern;
    bool compiles;
  } cases[] = {
      {"\\b" + groups(1) + "x{40000}", true},
      {"\\b" + groups(60) + "x{40000}", false},
      {"x{40000}\\B" + groups(60), false},
      {"\\b" + groups(60) + "x{30000}", true},
      // Without word boundaries the exact program is never needed.
      {groups(60) + "x{40000}", true},
  };
  for (const auto& row : cases) {
    Result<std::shared_ptr<const Pattern>> compiled = Pattern::compile(row.pattern);
    EXPECT_EQ(compiled.ok(), row.compiles) << row.pattern.substr(0, 20);
    if (!compiled.ok()) {
      EXPECT_NE(compiled.error().find("too large"), std::string::npos) << compiled.error();
    }
  }
}

TEST(RegexExactProgram, CountedCopiesShareTheirClasses) {
  Result<Syntax> syntax = parse("(?i)\\b(?:[a-z]k\\w){5000}");
  ASSERT_TRUE(syntax.ok());
  Result<ExactProgram> program = compile_exact(*syntax);
  ASSERT_TRUE(program.ok()) << program.error();
  EXPECT_EQ(program->classes.size(), 3u);
}

}  // namespace
}  // namespace quillet::core::regex
