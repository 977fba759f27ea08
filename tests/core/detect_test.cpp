#include "quillet/core/detect.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet::core {
namespace {

// A finding as a test reads it: its type and the text it covers.
struct Seen {
  FindingType type;
  std::string value;
  friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& seen, std::ostream* os) {
  *os << finding_type_name(seen.type) << "(\"" << seen.value << "\")";
}

std::vector<Seen> seen(std::string_view text, Sensitivity sensitivity,
                       const std::vector<CustomPattern>& custom = {}) {
  std::vector<Seen> out;
  for (const Finding& f : scan_text(text, sensitivity, custom)) {
    out.push_back({f.type, std::string(text.substr(f.start, f.end - f.start))});
  }
  return out;
}

CustomPattern custom(std::string label, std::string pattern, std::optional<std::string> flags = {}) {
  return CustomPattern{"id-" + label, std::move(label), std::move(pattern), std::move(flags)};
}

using T = FindingType;

struct DetectorCase {
  const char* name;
  std::string text;
  Sensitivity sensitivity;
  std::vector<Seen> expected;
};

class DetectorTable : public testing::TestWithParam<DetectorCase> {};

TEST_P(DetectorTable, FindsExactlyTheExpectedSpans) {
  const DetectorCase& c = GetParam();
  EXPECT_EQ(seen(c.text, c.sensitivity), c.expected) << c.name;
}

const std::string JWT =
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4ifQ."
    "SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c";
const std::string PEM_1 = "-----BEGIN RSA PRIVATE KEY-----\nMIIEow\nIBAAK\n-----END RSA PRIVATE KEY-----";
const std::string PEM_2 = "-----BEGIN PRIVATE KEY-----\nMIIEvQ\n-----END PRIVATE KEY-----";

INSTANTIATE_TEST_SUITE_P(
    Detectors, DetectorTable,
    testing::Values(
        DetectorCase{"email", "mail a@b.co now", 0, {{T::EMAIL, "a@b.co"}}},
        DetectorCase{"email after non-ASCII", "café ☕ x.y+z@mail.example.org", 0,
                     {{T::EMAIL, "x.y+z@mail.example.org"}}},
        DetectorCase{"stripe underscore key", "key sk_live_4eC39HqLyjWDarjtT1zdp7dc", 0,
                     {{T::API_KEY, "sk_live_4eC39HqLyjWDarjtT1zdp7dc"}}},
        DetectorCase{"stripe hyphen key", "pk-test-abc123", 0, {{T::API_KEY, "pk-test-abc123"}}},
        DetectorCase{"restricted key too short", "rk_live_abc12", 0, {}},
        DetectorCase{"github token", "ghp_0123456789abcdefXYZ", 0, {{T::API_KEY, "ghp_0123456789abcdefXYZ"}}},
        DetectorCase{"github unknown kind", "ghx_0123456789abcdefXYZ", 0, {}},
        DetectorCase{"slack token", "xoxb-123456789012-abc", 0, {{T::API_KEY, "xoxb-123456789012-abc"}}},
        DetectorCase{"aws key id", "id AKIAIOSFODNN7EXAMPLE.", 0, {{T::API_KEY, "AKIAIOSFODNN7EXAMPLE"}}},
        DetectorCase{"aws key id too long", "AKIAIOSFODNN7EXAMPLEX", 0, {}},
        DetectorCase{"phone below medium", "call 555-123-4567", 33, {}},
        DetectorCase{"phone at medium", "call 555-123-4567", 34, {{T::PHONE, "555-123-4567"}}},
        DetectorCase{"phone with area code parentheses", "(555) 123-4567", 34,
                     {{T::PHONE, "(555) 123-4567"}}},
        DetectorCase{"phone mixed separators", "555\n123.4567", 50, {{T::PHONE, "555\n123.4567"}}},
        DetectorCase{"ten bare digits are no phone", "5551234567", 66, {}},
        DetectorCase{"ssn", "ssn 123-45-6789", 34, {{T::SSN, "123-45-6789"}}},
        DetectorCase{"credential below medium", "password: abcdEFGH123456", 33, {}},
        DetectorCase{"credential at medium", "password: abcdEFGH123456", 34,
                     {{T::CREDENTIAL, "abcdEFGH123456"}}},
        DetectorCase{"credential covers the value only", "password: abcdEFGH123456", 67,
                     {{T::CREDENTIAL, "abcdEFGH123456"}}},
        DetectorCase{"credential plural any case", "PASSWORDS=\"abcdefghij\"", 67,
                     {{T::CREDENTIAL, "abcdefghij"}}},
        DetectorCase{"api key underscore", "api_key: abcdefghij", 67, {{T::CREDENTIAL, "abcdefghij"}}},
        DetectorCase{"api key space", "API KEY abcdefghij", 67, {{T::CREDENTIAL, "abcdefghij"}}},
        DetectorCase{"api key hyphen", "api-key='abcdefghij", 67, {{T::CREDENTIAL, "abcdefghij"}}},
        DetectorCase{"api key joined", "apikey abcdefghij", 67, {{T::CREDENTIAL, "abcdefghij"}}},
        DetectorCase{"credential too far", "password:     abcdefghij", 67, {}},
        DetectorCase{"credential too short", "token: abc123456", 67, {}},
        DetectorCase{"ip", "host 10.0.0.1 up", 34, {{T::IP_ADDRESS, "10.0.0.1"}}},
        DetectorCase{"ip below medium", "host 10.0.0.1 up", 33, {}},
        DetectorCase{"no ip above 255", "256.1.1.1", 100, {}},
        DetectorCase{"letters only are no secret", "abcdefghijklmnopqrstuvwxyzabcd", 100, {}},
        DetectorCase{"hex digest is a secret at high",
                     "sha 3f786850e387550fdab836ed7e6dc881de23001b", 67,
                     {{T::SECRET, "3f786850e387550fdab836ed7e6dc881de23001b"}}},
        DetectorCase{"hex digest not a secret at medium",
                     "sha 3f786850e387550fdab836ed7e6dc881de23001b", 66, {}},
        DetectorCase{"git log's commit id", "commit 3f786850e387550fdab836ed7e6dc881de23001b\nAuthor: A", 100, {}},
        DetectorCase{"a git command's commit id", "$ git checkout 3f786850e387550fdab836ed7e6dc881de23001b",
                     100, {}},
        DetectorCase{"a commit link", "see https://git.example.org/app/commit/3f786850e387550fdab836ed7e6dc881de23001b",
                     100, {}},
        DetectorCase{"a labelled sha256 digest",
                     "image@sha256:b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7", 100, {}},
        DetectorCase{"a checksum list line",
                     "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7  quillet.tar.gz", 100, {}},
        DetectorCase{"a hex secret named as one is still a credential",
                     "WEBHOOK_SECRET=3f786850e387550fdab836ed7e6dc881de23001b", 67,
                     {{T::CREDENTIAL, "3f786850e387550fdab836ed7e6dc881de23001b"}}},
        DetectorCase{"a digest word elsewhere leaves a bare digest a secret",
                     "commit the change; key 3f786850e387550fdab836ed7e6dc881de23001b", 67,
                     {{T::SECRET, "3f786850e387550fdab836ed7e6dc881de23001b"}}},
        DetectorCase{"jwt beats its secret segments", "t=" + JWT, 100, {{T::JWT, JWT}}},
        DetectorCase{"two private keys", PEM_1 + "\ntext\n" + PEM_2, 34,
                     {{T::PRIVATE_KEY, PEM_1}, {T::PRIVATE_KEY, PEM_2}}},
        DetectorCase{"begin without end", "-----BEGIN PRIVATE KEY-----\nMIIE\n", 34, {}},
        DetectorCase{"pgp block is a private key of its own row",
                     "-----BEGIN PGP PRIVATE KEY BLOCK-----\nx\n-----END PGP PRIVATE KEY BLOCK-----",
                     34,
                     {{T::PRIVATE_KEY,
                       "-----BEGIN PGP PRIVATE KEY BLOCK-----\nx\n-----END PGP PRIVATE KEY BLOCK-----"}}},
        DetectorCase{"card plain", "4111111111111111", 34, {{T::CREDIT_CARD, "4111111111111111"}}},
        DetectorCase{"card spaced", "4111 1111 1111 1111", 34, {{T::CREDIT_CARD, "4111 1111 1111 1111"}}},
        DetectorCase{"card hyphenated", "4111-1111-1111-1111", 34, {{T::CREDIT_CARD, "4111-1111-1111-1111"}}},
        DetectorCase{"seventeen digits are no card", "41111111111111111", 100, {}},
        DetectorCase{"card below medium", "4111111111111111", 33, {}},
        DetectorCase{"empty text", "", 100, {}}),
    [](const testing::TestParamInfo<DetectorCase>& test) {
      std::string name = test.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(ScanText, OffsetsAreUtf8Bytes) {
  const auto findings = scan_text("é a@b.co", 0, {});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].start, 3u);
  EXPECT_EQ(findings[0].end, 9u);
  EXPECT_FALSE(findings[0].custom_label.has_value());
}

TEST(ScanText, BuiltInWinsAnIdenticalSpanAndEarlierStartWinsOverlap) {
  // A custom e-mail pattern covering exactly the built-in span loses to it.
  EXPECT_EQ(seen("mail a@b.co", 0, {custom("Mail", R"(\S+@\S+)")}),
            (std::vector<Seen>{{T::EMAIL, "a@b.co"}}));
  // A custom match starting earlier wins over the longer e-mail starting inside it.
  EXPECT_EQ(seen("x a@b.co", 0, {custom("Lead", "x a")}), (std::vector<Seen>{{T::CUSTOM, "x a"}}));
  // On equal starts the longer span wins.
  EXPECT_EQ(seen("a@b.co", 0, {custom("Short", "a@b")}), (std::vector<Seen>{{T::EMAIL, "a@b.co"}}));
  // Among custom patterns with identical spans the earlier one wins.
  const auto findings = scan_text("TICKET-42", 0, std::vector{custom("First", "TICKET-\\d+"), custom("Second", "TICKET-42")});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].custom_label, "First");
}

TEST(ScanText, BrokenCustomPatternsAreSkippedSilently) {
  const auto findings =
      scan_text("id 1234 end", 0,
                std::vector{custom("Open", "(12"), custom("Behind", "(?<=id )\\d+"), custom("Ahead", "\\d+(?=x)"),
                 custom("Backref", "(\\d)\\1"), custom("Digits", "\\d{4}")});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].type, T::CUSTOM);
  EXPECT_EQ(findings[0].custom_label, "Digits");
  EXPECT_EQ(findings[0].start, 3u);
}

TEST(ScanText, EmptyCustomPatternMatchesBetweenFindings) {
  // Positions at the start of or inside the e-mail are dropped; its end stays.
  const auto findings = scan_text("x a@b.co", 0, std::vector{custom("Nothing", "")});
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
  for (const auto& f : findings) spans.emplace_back(f.start, f.end);
  EXPECT_EQ(spans, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 0}, {1, 1}, {2, 8}, {8, 8}}));
  EXPECT_EQ(findings[2].type, T::EMAIL);

  const auto on_empty = scan_text("", 0, std::vector{custom("Nothing", "")});
  ASSERT_EQ(on_empty.size(), 1u);
  EXPECT_EQ(on_empty[0].start, 0u);
  EXPECT_EQ(on_empty[0].end, 0u);
  EXPECT_EQ(on_empty[0].custom_label, "Nothing");

  // One position per character, not per byte.
  EXPECT_EQ(scan_text("é", 0, std::vector{custom("Nothing", "")}).size(), 2u);

  // Every finding of a pattern shares one copy of its label: a long label
  // over a long text must not be copied once per match.
  const auto many = scan_text(std::string(1000, 'a'), 0, std::vector{custom(std::string(10000, 'L'), "")});
  ASSERT_EQ(many.size(), 1001u);
  EXPECT_EQ(&*many.front().custom_label, &*many.back().custom_label);
  EXPECT_EQ(*many.back().custom_label, std::string(10000, 'L'));
}

TEST(ScanText, OnlyTheIFlagChangesMatching) {
  const std::string text = "Ticket ticket TICKET";
  EXPECT_EQ(seen(text, 0, {custom("T", "ticket", "gi")}).size(), 3u);
  EXPECT_EQ(seen(text, 0, {custom("T", "ticket", "I")}).size(), 1u);
  for (const char* flags : {"g", "m", "s", "u", "y", ""}) {
    EXPECT_EQ(seen(text, 0, {custom("T", "ticket", flags)}).size(), 1u) << flags;
  }
  EXPECT_EQ(seen(text, 0, {custom("T", "ticket", std::nullopt)}).size(), 1u);
}

TEST(ScanText, CustomPatternsRunAtEveryLevelWithVerbatimLabels) {
  const auto findings = scan_text("order ORD-1234", 0, std::vector{custom("  Order id ", "ORD-\\d+")});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].custom_label, "  Order id ");
}

TEST(ScanText, CustomPatternsUseUnicodeClasses) {
  // \d is any decimal digit and \w any word character, as in the interface's tester.
  EXPECT_EQ(seen("code ٣٤٥", 0, {custom("Digits", "\\d+")}), (std::vector<Seen>{{T::CUSTOM, "٣٤٥"}}));
  EXPECT_EQ(seen("naïve", 0, {custom("Word", "\\w+")}), (std::vector<Seen>{{T::CUSTOM, "naïve"}}));
}

TEST(Detectors, TableRowsAreAsDocumented) {
  ASSERT_EQ(std::size(DETECTORS), 26u);
  const T order[] = {T::EMAIL, T::API_KEY, T::PHONE,      T::SSN,         T::JWT,
                     T::CREDIT_CARD, T::IP_ADDRESS, T::PRIVATE_KEY, T::CREDENTIAL, T::SECRET};
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(DETECTORS[i].type, order[i]) << i;
  EXPECT_EQ(DETECTORS[4].description,
            "Three base64url segments separated by dots \xE2\x80\x94 near-zero false-positive rate.");
  EXPECT_EQ(DETECTORS[8].label, "Labeled Credential");
  EXPECT_EQ(DETECTORS[8].group, 1u);
  EXPECT_EQ(DETECTORS[9].validator, &looks_random);
  EXPECT_EQ(DETECTORS[9].confidence, Confidence::Low);
}

TEST(Detectors, HasDigitAndLetter) {
  EXPECT_TRUE(has_digit_and_letter("a1"));
  EXPECT_TRUE(has_digit_and_letter("1-----Z"));
  EXPECT_FALSE(has_digit_and_letter("abcdef"));
  EXPECT_FALSE(has_digit_and_letter("123456"));
  EXPECT_FALSE(has_digit_and_letter("٣é"));
}

TEST(SensitivityLevels, Thresholds) {
  EXPECT_EQ(sensitivity_level(0), SensitivityLevel::Low);
  EXPECT_EQ(sensitivity_level(33), SensitivityLevel::Low);
  EXPECT_EQ(sensitivity_level(34), SensitivityLevel::Medium);
  EXPECT_EQ(sensitivity_level(66), SensitivityLevel::Medium);
  EXPECT_EQ(sensitivity_level(67), SensitivityLevel::High);
  EXPECT_EQ(sensitivity_level(255), SensitivityLevel::High);
}

}  // namespace
}  // namespace quillet::core
