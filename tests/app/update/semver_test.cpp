/*
 * Checks version parsing and the ordering of parsed versions. The parse tests compare all five
 * parts of a SemVer or the full error message. The order tests hand sorted lists to
 * expect_strictly_increasing, which parses each text and compares every pair, so they depend on
 * the parser as well. Unlike the SemVer standard's precedence, the order here also takes build
 * metadata into account, so 1.0.0 and 1.0.0+1 are different versions.
 */
#include "app/update/semver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillet {
namespace {

using Ids = std::vector<std::string>;

TEST(SemVerParse, AcceptsEveryStrictForm) {
  struct Case {
    const char* text;
    SemVer expected;
  };
  // Only the first hyphen after the patch number is a separator; later ones belong to the
  // identifier, so "1.2.3----RC-SNAPSHOT" yields "---RC-SNAPSHOT". Identifiers stay text, which
  // preserves the zeros of "001" in build metadata. 18446744073709551615 is the largest 64-bit
  // unsigned value and must still fit.
  const Case cases[] = {
      {"0.0.0", {0, 0, 0, {}, {}}},
      {"0.1.1", {0, 1, 1, {}, {}}},
      {"10.20.30", {10, 20, 30, {}, {}}},
      {"18446744073709551615.0.0", {18446744073709551615ULL, 0, 0, {}, {}}},
      {"1.0.0-0", {1, 0, 0, Ids{"0"}, {}}},
      {"1.0.0-alpha.beta.1", {1, 0, 0, Ids{"alpha", "beta", "1"}, {}}},
      {"1.0.0-0A.is.legal", {1, 0, 0, Ids{"0A", "is", "legal"}, {}}},
      {"1.0.0-x-y-z.--", {1, 0, 0, Ids{"x-y-z", "--"}, {}}},
      {"1.1.2-prerelease+meta", {1, 1, 2, Ids{"prerelease"}, Ids{"meta"}}},
      {"1.0.0+001", {1, 0, 0, {}, Ids{"001"}}},
      {"1.0.0+0.build.1-rc.10000aaa-kk-0.1",
       {1, 0, 0, {}, Ids{"0", "build", "1-rc", "10000aaa-kk-0", "1"}}},
      {"1.2.3----RC-SNAPSHOT.12.9.1--.12+788",
       {1, 2, 3, Ids{"---RC-SNAPSHOT", "12", "9", "1--", "12"}, Ids{"788"}}},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_semver(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(SemVerParse, RejectsAnythingElseSayingWhy) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each message names the part being read when parsing stopped. A leading zero is refused in the
  // three numbers and in an all-digit pre-release identifier: "1.2.3-01" fails, while "0A" and the
  // build metadata "001" are accepted above. 18446744073709551616 is one more than 64 bits can
  // hold.
  const Case cases[] = {
      {"v0.2.0", "unexpected character 'v' while parsing major version number"},
      {" 1.2.3", "unexpected character ' ' while parsing major version number"},
      {"0.2", "unexpected end of input after minor version number, expected '.'"},
      {"1", "unexpected end of input after major version number, expected '.'"},
      {"1.2.", "unexpected end of input while parsing patch version number"},
      {"01.2.3", "invalid leading zero in major version number"},
      {"1.02.3", "invalid leading zero in minor version number"},
      {"1.2.03", "invalid leading zero in patch version number"},
      {"1.2.3-", "empty identifier segment in pre-release identifier"},
      {"1.2.3-01", "invalid leading zero in pre-release identifier"},
      {"1.2.3-a..b", "empty identifier segment in pre-release identifier"},
      {"1.2.3-+b", "empty identifier segment in pre-release identifier"},
      {"1.2.3+", "empty identifier segment in build metadata identifier"},
      {"1.2.3+a+b", "unexpected character '+' after build metadata identifier"},
      {"1.2.3-a_b", "unexpected character '_' after pre-release identifier"},
      {"1.2.3.4", "unexpected character '.' after patch version number"},
      {"1.2.3 ", "unexpected character ' ' after patch version number"},
      {"1.2-3", "unexpected character '-' after minor version number, expected '.'"},
      {"1.2.3\n", "unexpected character '\\x0a' after patch version number"},
      {"18446744073709551616.0.0", "value of major version number is too large"},
      {"", "empty string, expected a version number"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_semver(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.error(), c.error) << c.text;
  }
}

// Each list is in strictly increasing order; every pair is checked both ways.
void expect_strictly_increasing(const std::vector<const char*>& texts) {
  std::vector<SemVer> versions;
  for (const char* text : texts) {
    auto parsed = parse_semver(text);
    // A failed ASSERT returns from this helper only, so the calling test still goes on to its next
    // list.
    ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.error();
    versions.push_back(*parsed);
  }
  for (std::size_t i = 0; i < versions.size(); ++i) {
    EXPECT_TRUE(versions[i] == versions[i]) << texts[i];
    // Starting at i + 1 covers each unordered pair once; a list of 8 gives 28 pairs. Comparing
    // beyond neighbours also catches an order that is not transitive.
    for (std::size_t j = i + 1; j < versions.size(); ++j) {
      EXPECT_TRUE(versions[i] < versions[j]) << texts[i] << " < " << texts[j];
      EXPECT_TRUE(versions[j] > versions[i]) << texts[j] << " > " << texts[i];
    }
  }
}

TEST(SemVerOrder, Precedence) {
  // beta.2 before beta.11 shows that numeric identifiers compare by value, as text would put 11
  // first. A version without a pre-release comes after all of its pre-releases.
  expect_strictly_increasing({"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                              "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0"});
  // The same holds for the main numbers: 0.9.0 comes before 0.10.0.
  expect_strictly_increasing({"0.0.9", "0.1.0", "0.1.1", "0.9.0", "0.10.0", "1.0.0", "1.0.10",
                              "2.0.0", "10.0.0"});
  // Numeric identifiers sort below alphanumeric ones; ASCII order among those.
  expect_strictly_increasing({"1.0.0-2", "1.0.0-10", "1.0.0-1a", "1.0.0-A", "1.0.0-Z", "1.0.0-a"});
}

TEST(SemVerOrder, BuildMetadataBreaksTies) {
  // Numeric build identifiers compare by value first, and on equal value the one with more leading
  // zeros is greater: 1, 01, 001, then 2 and 10. A list that merely continues another sorts after
  // it, as a.1 does after a.
  expect_strictly_increasing({"1.0.0", "1.0.0+1", "1.0.0+01", "1.0.0+001", "1.0.0+2", "1.0.0+10",
                              "1.0.0+a", "1.0.0+a.1", "1.0.0+b"});
  // Everything before the build metadata decides first.
  expect_strictly_increasing({"1.0.0-rc.1+zzz", "1.0.0-rc.2", "1.0.0", "1.0.0+0", "1.0.1+0"});
}

}  // namespace
}  // namespace quillet
