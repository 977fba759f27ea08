/*
 * Implements the matrix product, inverse and operand parsing, and the bounding box of glyph
 * quadrilaterals.
 */
#include "app/pdf_clean/mat.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/pdf_clean/pdf_objects.hpp"

namespace quillet::pdf {

// Order matters: a translation by (1, 2) followed by a doubling moves the origin to (2, 4), the
// reverse order to (1, 2).
Mat Mat::concat(const Mat& o) const {
  return Mat{a * o.a + b * o.c,       a * o.b + b * o.d,       c * o.a + d * o.c,
             c * o.b + d * o.d,       e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
}

Mat Mat::inverse_or_identity() const {
  const double det = a * d - b * c;
  // Returning here also keeps the divisions below away from a zero determinant.
  if (std::abs(det) < 1e-12) return Mat{};
  return Mat{d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
}

std::optional<Mat> mat_from_operands(std::vector<QPDFObjectHandle> operands) {
  if (operands.size() != 6) return std::nullopt;
  std::array<double, 6> v{};
  for (std::size_t i = 0; i < 6; ++i) {
    const auto n = number_of(operands[i]);
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  return Mat{v[0], v[1], v[2], v[3], v[4], v[5]};
}

Quad bounding_rectangle(const std::vector<Quad>& quads) {
  // Starting from inverted infinities lets the first corner set all four bounds. An empty list
  // would return infinite corners, so evaluate_run skips matches without quads.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
  double x1 = -x0, y1 = -x0;
  for (const Quad& quad : quads) {
    for (const Point& p : quad) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  return Quad{Point{x0, y0}, Point{x1, y0}, Point{x1, y1}, Point{x0, y1}};
}

}  // namespace quillet::pdf
