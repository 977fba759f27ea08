#include <gtest/gtest.h>

#include "regex_set_support.hpp"

#include "regex/code_point_set.hpp"

namespace quillet::core::regex {
namespace {

using test_support::Ranges;
using test_support::set_of;

TEST(RegexCodePointSet, AddingMergesOverlappingAndTouchingRanges) {
  const struct {
    Ranges added;
    Ranges expected;
  } cases[] = {
      {{{10, 20}, {30, 40}}, {{10, 20}, {30, 40}}},
      {{{30, 40}, {10, 20}}, {{10, 20}, {30, 40}}},
      {{{10, 20}, {21, 25}}, {{10, 25}}},
      {{{10, 20}, {5, 9}}, {{5, 20}}},
      {{{10, 20}, {30, 40}, {15, 35}}, {{10, 40}}},
      {{{10, 20}, {30, 40}, {50, 60}, {0, 100}}, {{0, 100}}},
      {{{10, 20}, {12, 14}}, {{10, 20}}},
      {{{0, 0}, {MAX_CODE_POINT, MAX_CODE_POINT}}, {{0, 0}, {MAX_CODE_POINT, MAX_CODE_POINT}}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(set_of(row.added).ranges(), row.expected);
    CodePointSet merged;
    for (const CodePointRange& r : row.added) merged.add_set(set_of({r}));
    EXPECT_EQ(merged.ranges(), row.expected);
  }
}

TEST(RegexCodePointSet, ComplementAndRemoval) {
  EXPECT_EQ(CodePointSet().complement().ranges(), (Ranges{{0, MAX_CODE_POINT}}));
  EXPECT_TRUE(CodePointSet::everything().complement().empty());
  EXPECT_EQ(set_of({{0, 9}, {20, 29}}).complement().ranges(), (Ranges{{10, 19}, {30, MAX_CODE_POINT}}));
  const CodePointSet set = set_of({{5, 9}, {20, 29}, {40, 40}});
  EXPECT_EQ(set.complement().complement(), set);

  CodePointSet holed = set_of({{0, 100}});
  holed.remove_range(10, 20);
  holed.remove_range(95, 200);
  EXPECT_EQ(holed.ranges(), (Ranges{{0, 9}, {21, 94}}));
}

TEST(RegexCodePointSet, ContainsFindsRangeEdges) {
  const CodePointSet set = set_of({{'a', 'f'}, {'x', 'x'}});
  for (char32_t c : {U'a', U'c', U'f', U'x'}) EXPECT_TRUE(set.contains(c)) << static_cast<unsigned>(c);
  for (char32_t c : {U'`', U'g', U'w', U'y', U'\0'}) EXPECT_FALSE(set.contains(c)) << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace quillet::core::regex
