// The high-entropy detector through scan_text: a token glued to a non-ASCII
// word character is part of a longer word, not a secret on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillet/core/detect.hpp"

namespace quillet::core {
namespace {

std::vector<std::string> secrets(std::string_view text) {
  std::vector<std::string> found;
  for (const Finding& finding : scan_text(text, 80, {})) {
    if (finding.type == FindingType::SECRET) found.emplace_back(text.substr(finding.start, finding.end - finding.start));
  }
  return found;
}

TEST(ScanTextWordBoundary, TokenAfterNonAsciiWordCharacterIsNoSecret) {
  const std::string token = "Zq8xP2mW7kR4tY9nB3vL6cJ1";
  const struct {
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"caf\u00E9" + token, {}},
      {"\u0663" + token, {}},
      {token + "\u00E9", {}},
      {"caf\u00E9 " + token, {token}},
      {"caf\u00E9\u2014" + token + ".", {token}},
      {"caf\u00E9" + token + " " + token, {token}},
  };
  for (const auto& row : cases) EXPECT_EQ(secrets(row.text), row.expected) << row.text;
}

}  // namespace
}  // namespace quillet::core
