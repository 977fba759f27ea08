#include <gtest/gtest.h>

#include <string>

#include "regex/regex.hpp"

namespace quillet::core::regex {
namespace {

struct BadPattern {
  std::string pattern;
  std::string message_part;
};

void expect_refused(const std::vector<BadPattern>& rows) {
  for (const BadPattern& row : rows) {
    const Result<std::shared_ptr<const Pattern>> compiled = Pattern::compile(row.pattern);
    if (compiled) {
      ADD_FAILURE() << "compiled, but should not: " << row.pattern;
      continue;
    }
    EXPECT_EQ(compiled.error().rfind("regex: ", 0), 0u) << compiled.error();
    EXPECT_NE(compiled.error().find(row.message_part), std::string::npos)
        << "pattern: " << row.pattern << "\nerror: " << compiled.error();
  }
}

TEST(RegexCompileErrors, LookAroundAndBackReferencesAreRefused) {
  expect_refused({
      {"a(?=b)", "look-ahead is not supported"},
      {"a(?!b)", "look-ahead is not supported"},
      {"(?<=a)b", "look-behind is not supported"},
      {"(?<!a)b", "look-behind is not supported"},
      {"(a)\\1", "back-references are not supported"},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)\\9", "back-references are not supported"},
      {"(?<n>a)\\k<n>", "back-references are not supported"},
      {"(a)\\g1", "back-references are not supported"},
      {"(a)\\g{1}", "back-references are not supported"},
      {"(?P<n>a)(?P=n)", "back-references are not supported"},
  });
}

TEST(RegexCompileErrors, UnbalancedParenthesesAreRefused) {
  expect_refused({
      {"(a", "missing )"},
      {"((a)", "missing )"},
      {"(?:a", "missing )"},
      {"(?i", "missing )"},
      {"a)", "unmatched )"},
      {"(a))", "unmatched )"},
      {")", "unmatched )"},
  });
}

TEST(RegexCompileErrors, BadEscapesAreRefused) {
  expect_refused({
      {"\\q", "unknown escape \\q"},
      {"\\Z", "unknown escape \\Z"},
      {"\\G", "unknown escape \\G"},
      {"\\\xC3\xA9", "unknown escape"},  // \é
      {"a\\", "trailing backslash"},
      {"\\0", "octal escapes are not supported"},
      {"\\xZZ", "bad \\x escape"},
      {"\\x4", "bad \\x escape"},
      {"\\x{}", "bad \\x{...} escape"},
      {"\\x{41", "bad \\x{...} escape"},
      {"\\x{110000}", "beyond U+10FFFF"},
      {"\\x{D800}", "surrogate"},
      {"\\u12", "bad \\u escape"},
      {"\\uD800", "lone surrogate"},
      {"\\uDE00\\uD83D", "lone surrogate"},
      {"\\p{NoSuchProperty}", "unknown property \\p{NoSuchProperty}"},
      {"\\p{L", "missing }"},
      {"\\p1", "bad \\p escape"},
      {"\\p{[a]}", "unknown property"},
  });
}

TEST(RegexCompileErrors, MisplacedQuantifiersAreRefused) {
  expect_refused({
      {"*a", "nothing to repeat"},
      {"a|+b", "nothing to repeat"},
      {"(*)", "nothing to repeat"},
      {"{2}", "nothing to repeat"},
      {"(?i)?", "nothing to repeat"},
      {"a**", "nested quantifier"},
      {"a{2}{3}", "nested quantifier"},
      {"a*??", "nested quantifier"},
      {"a*+", "possessive quantifiers are not supported"},
      {"a{3,2}", "bad repetition range"},
      {"a{100001}", "repetition count above 100000"},
      {"a{1,99999999999999999999}", "repetition count above 100000"},
  });
}

// RE2 spells each optional iteration out, and compiling many of them takes
// seconds (a{0,70000} took 20), so past 10,000 the pattern is refused.
TEST(RegexCompileErrors, RepetitionTooCostlyToExpandIsRefused) {
  const std::string too_large = "pattern too large once counted repetition is expanded";
  expect_refused({
      {"#[A-Z]-idd{000000000000,0000000071222}", too_large},
      {"a{0,10001}", too_large},
      {"a{5,10006}?", too_large},
      {"(?:a{0,999}){0,999}", too_large},
      {"(?:a?){10001}", too_large},
      {"(?:(?:a?){101}){100}", too_large},
      {"(?:a*b){10001}", too_large},
      {"(?:x|(?:a?){20}){501}", too_large},
  });
}

TEST(RegexCompileErrors, BadClassesAreRefused) {
  expect_refused({
      {"[a", "missing ]"},
      {"[]", "missing ]"},
      {"[^]", "missing ]"},
      {"[z-a]", "bad class range"},
      {"[a-\\d]", "bad class range"},
      {"[[:alphabet:]]", "unknown POSIX class [:alphabet:]"},
      {"[\\A]", "\\A is not allowed in a class"},
      {"[\\B]", "\\B is not allowed in a class"},
      {"[\\q]", "unknown escape \\q"},
  });
}

TEST(RegexCompileErrors, BadGroupsAndFlagsAreRefused) {
  expect_refused({
      {"(?<1a>x)", "bad group name"},
      {"(?<>x)", "bad group name"},
      {"(?P<a-b>x)", "bad group name"},
      {"(?<a>x)(?P<a>y)", "duplicate group name a"},
      {"(?x)a", "unsupported group or flag syntax"},
      {"(?>a)", "unsupported group or flag syntax"},
      {"(?#note)a", "unsupported group or flag syntax"},
      {"(?P>n)", "unsupported group or flag syntax"},
      {"(?)a", "missing flags"},
      {"(?i-)a", "missing flags"},
  });
}

TEST(RegexCompileErrors, InvalidUtf8AndExcessNestingAreRefused) {
  expect_refused({
      {"a\xFF", "invalid UTF-8 in the pattern (at byte 1)"},
      {"\xC3(", "invalid UTF-8 in the pattern (at byte 0)"},
      {"\xED\xA0\x80", "invalid UTF-8"},  // an encoded surrogate
      {std::string(201, '(') + std::string(201, ')'), "groups nest too deeply"},
  });
  EXPECT_TRUE(Pattern::compile(std::string(200, '(') + std::string(200, ')')).ok());
}

TEST(RegexCompileErrors, ErrorsNameTheByteWhereTheConstructStarts) {
  expect_refused({
      {"ab(?=c)", "(at byte 2)"},
      {"abc[def", "(at byte 3)"},
      {"x|y\\q", "(at byte 3)"},
      {"ab(cd", "(at byte 2)"},
  });
}

TEST(RegexCompileErrors, PatternsTooLargeOnceExpandedAreRefused) {
  const Result<std::shared_ptr<const Pattern>> compiled =
      Pattern::compile("(?:(?:(?:a{1000}){1000}){1000}){1000}");
  ASSERT_FALSE(compiled.ok());
  EXPECT_NE(compiled.error().find("too large"), std::string::npos) << compiled.error();
}

}  // namespace
}  // namespace quillet::core::regex
