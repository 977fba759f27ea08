/*
 * Pins the matrix conventions by exact comparison: which of two matrices acts first, that vectors
 * ignore translation, when inversion falls back to the identity, and which operand lists are
 * refused.
 */
#include "app/pdf_clean/mat.hpp"

#include <gtest/gtest.h>

namespace quillet::pdf {
namespace {

TEST(Mat, ConcatAppliesSelfThenOther) {
  const Mat scale{2, 0, 0, 3, 0, 0};
  const Mat move = Mat::translation(10, 20);
  EXPECT_EQ(scale.concat(move), (Mat{2, 0, 0, 3, 10, 20}));
  // The point moves first and is then scaled, so the offset scales too: 10 * 2 = 20 and 20 * 3 =
  // 60.
  EXPECT_EQ(move.concat(scale), (Mat{2, 0, 0, 3, 20, 60}));
  const Mat rotate{0, 1, -1, 0, 0, 0};
  EXPECT_EQ(rotate.apply_point({1, 0}), (Point{0, 1}));
  EXPECT_EQ(Mat::translation(5, 5).apply_vector({1, 2}), (Point{1, 2}));
}

TEST(Mat, InverseUndoesTheMatrixUnlessDegenerate) {
  const Mat m{2, 0, 0, 4, 10, 20};
  const Point p = m.inverse_or_identity().apply_point(m.apply_point({3, 5}));
  EXPECT_DOUBLE_EQ(p.x, 3);
  EXPECT_DOUBLE_EQ(p.y, 5);
  EXPECT_EQ((Mat{0, 0, 0, 0, 5, 5}).inverse_or_identity(), Mat{});
  // Determinant 1e-13 counts as degenerate; 1e-11 below must still be inverted.
  EXPECT_EQ((Mat{1e-7, 0, 0, 1e-6, 0, 0}).inverse_or_identity(), Mat{});
  EXPECT_NE((Mat{1e-6, 0, 0, 1e-5, 0, 0}).inverse_or_identity(), Mat{});
}

TEST(Mat, FromOperandsNeedsExactlySixNumbers) {
  auto operands = [](const std::string& array) {
    return QPDFObjectHandle::parse(array).getArrayAsVector();
  };
  EXPECT_EQ(mat_from_operands(operands("[1 0 0 1 72 700]")), (Mat{1, 0, 0, 1, 72, 700}));
  // Numbers arrive in single precision, so the expected value is 0.1f widened; a plain 0.1 would
  // differ.
  EXPECT_EQ(mat_from_operands(operands("[0.1 0 0 1 0 0]")),
            (Mat{static_cast<double>(0.1f), 0, 0, 1, 0, 0}));
  EXPECT_FALSE(mat_from_operands(operands("[1 0 0 1 72]")));
  EXPECT_FALSE(mat_from_operands(operands("[1 0 0 1 72 700 1]")));
  EXPECT_FALSE(mat_from_operands(operands("[1 0 0 1 72 /F]")));
}

}  // namespace
}  // namespace quillet::pdf
