#include <gtest/gtest.h>

#include "regex_set_support.hpp"

#include "regex/case_fold.hpp"

namespace quillet::core::regex {
namespace {

using test_support::Ranges;
using test_support::set_of;

TEST(RegexCaseFold, OrbitsFollowSimpleCaseFolding) {
  const struct {
    char32_t code_point;
    std::vector<char32_t> orbit;
  } cases[] = {
      {U'k', {U'K', U'k', 0x212A}},
      {0x212A, {U'K', U'k', 0x212A}},
      {U's', {U'S', U's', 0x17F}},
      {0x3C3, {0x3A3, 0x3C2, 0x3C3}},
      {0xDF, {0xDF, 0x1E9E}},
      {U'1', {}},
      {0x130, {}},
  };
  for (const auto& row : cases) {
    const std::span<const char32_t> orbit = case_orbit(row.code_point);
    EXPECT_EQ(std::vector<char32_t>(orbit.begin(), orbit.end()), row.orbit) << static_cast<unsigned>(row.code_point);
  }
}

TEST(RegexCaseFold, ClosureAddsWholeOrbitsOnly) {
  EXPECT_EQ(close_over_case(set_of({{'a', 'c'}})).ranges(), (Ranges{{'A', 'C'}, {'a', 'c'}}));
  EXPECT_EQ(close_over_case(set_of({{'0', '9'}})).ranges(), (Ranges{{'0', '9'}}));
  EXPECT_EQ(close_over_case(set_of({{0x212A, 0x212A}})).ranges(), (Ranges{{'K', 'K'}, {'k', 'k'}, {0x212A, 0x212A}}));
}

}  // namespace
}  // namespace quillet::core::regex
