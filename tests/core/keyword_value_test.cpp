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

// The password of user:password@host is found from Low, and no part of it
// is taken for an e-mail address, whichever characters the password holds.
TEST(UrlCredential, PasswordFoundFromLowAndNeverAnEmail) {
  const struct {
    std::string text;
    std::string password;
  } cases[] = {
      {"postgres://checkout:Tr0ub4dor&3@db.example.com:5432", "Tr0ub4dor&3"},
      {"amqp://app:s3cretpass@mq.internal/vhost", "s3cretpass"},
      {"https://cafebabe:81bb08cd4ac69827d94f552b@gems.example.com/", "81bb08cd4ac69827d94f552b"},
  };
  for (const auto& c : cases) {
    for (const Sensitivity level : {Sensitivity{20}, Sensitivity{60}, Sensitivity{80}}) {
      const auto findings = scan_text(c.text, level, {});
      ASSERT_EQ(findings.size(), 1u) << c.text << " at " << int(level) << ": " << describe(c.text, findings);
      // At High a hex password may be taken by the entropy row first, on the same span.
      EXPECT_NE(findings[0].type, FindingType::EMAIL) << c.text;
      if (level < 67) {
        EXPECT_EQ(findings[0].type, FindingType::CREDENTIAL) << c.text;
      }
      EXPECT_EQ(c.text.substr(findings[0].start, findings[0].end - findings[0].start), c.password) << c.text;
    }
  }
}

// An address in a URL without a password stays an address.
TEST(UrlCredential, MailAddressAfterSchemeWithoutPasswordStaysAnEmail) {
  const std::string text = "mailto:jane.doe@example.org and https://example.org/u/jane@example.org";
  const auto findings = scan_text(text, Sensitivity{20}, {});
  ASSERT_EQ(findings.size(), 2u) << describe(text, findings);
  EXPECT_EQ(findings[0].type, FindingType::EMAIL);
  EXPECT_EQ(findings[1].type, FindingType::EMAIL);
}

}  // namespace
}  // namespace quillet::core
