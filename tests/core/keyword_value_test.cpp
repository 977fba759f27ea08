// Secrets after a keyword, in the syntaxes people write them in, and the
// values after a keyword that are not secrets.
#include <gtest/gtest.h>

#include <string>

#include "keyword_cases.hpp"
#include "quillet/core/detect.hpp"

namespace quillet::core {
namespace {

using quillet::testing::KeywordCase;

// Every finding, written out for a failure message.
std::string describe(std::string_view text, const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    out += std::string(finding_type_name(f.type)) + "(\"" + std::string(text.substr(f.start, f.end - f.start)) + "\") ";
  }
  return out.empty() ? "nothing" : out;
}

class KeywordSecret : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordSecret, ValueFoundWholeAndKeywordLeft) {
  const KeywordCase& c = GetParam();
  const std::size_t value_start = c.text.find(c.value);
  ASSERT_NE(value_start, std::string::npos) << c.syntax;
  const std::size_t value_end = value_start + c.value.size();
  const std::size_t keyword_start = c.keyword.empty() ? std::string::npos : c.text.find(c.keyword);
  const auto findings = scan_text(c.text, Sensitivity{60}, {});
  bool whole = false;
  for (const Finding& f : findings) {
    if (f.start <= value_start && f.end >= value_end) whole = true;
    if (keyword_start != std::string::npos) {
      EXPECT_FALSE(f.start <= keyword_start && f.end >= keyword_start + c.keyword.size())
          << c.syntax << ": the keyword is covered: " << describe(c.text, findings);
    }
  }
  EXPECT_TRUE(whole) << c.syntax << ": found " << describe(c.text, findings);
}

INSTANTIATE_TEST_SUITE_P(Syntaxes, KeywordSecret, ::testing::ValuesIn(quillet::testing::keyword_secret_cases()));

class KeywordNearMiss : public ::testing::TestWithParam<std::string> {};

TEST_P(KeywordNearMiss, NothingReported) {
  const std::string& text = GetParam();
  const auto findings = scan_text(text, Sensitivity{60}, {});
  EXPECT_TRUE(findings.empty()) << text << ": found " << describe(text, findings);
}

INSTANTIATE_TEST_SUITE_P(NotSecrets, KeywordNearMiss, ::testing::ValuesIn(quillet::testing::keyword_near_misses()));

}  // namespace
}  // namespace quillet::core
