// Affine matrices and points in PDF convention, and the quadrilaterals that
// shown glyphs cover.
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <array>
#include <optional>
#include <vector>

namespace quillet::pdf {

struct Point {
  double x = 0;
  double y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

// Four points: for a glyph origin-bottom, advance-bottom, advance-top,
// origin-top; for a rectangle (min x, min y), (max x, min y), (max x, max y),
// (min x, max y).
using Quad = std::array<Point, 4>;

// A quadrilateral held in less memory: its first corner exactly, the others
// as single-precision offsets from it (a glyph is small, so they keep its
// size to a millionth). A page can place millions of glyphs, and each keeps
// its corners until the page's text is scanned.
class CompactQuad {
 public:
  CompactQuad() = default;
  explicit CompactQuad(const Quad& quad) : origin_(quad[0]) {
    for (std::size_t i = 1; i < 4; ++i) {
      offsets_[2 * i - 2] = static_cast<float>(quad[i].x - origin_.x);
      offsets_[2 * i - 1] = static_cast<float>(quad[i].y - origin_.y);
    }
  }
  Quad expand() const {
    Quad quad{origin_};
    for (std::size_t i = 1; i < 4; ++i) {
      quad[i] = Point{origin_.x + offsets_[2 * i - 2], origin_.y + offsets_[2 * i - 1]};
    }
    return quad;
  }

 private:
  Point origin_;
  std::array<float, 6> offsets_{};
};

// [a b c d e f]: (x, y) maps to (a·x + c·y + e, b·x + d·y + f).
class Mat {
 public:
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Mat translation(double tx, double ty) { return Mat{1, 0, 0, 1, tx, ty}; }

  // self × other: apply self first, then other.
  Mat concat(const Mat& other) const;
  Point apply_point(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Point apply_vector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The inverse; identity when the determinant is below 1e-12 in magnitude,
  // since such a space has no usable inverse.
  Mat inverse_or_identity() const;

  friend bool operator==(const Mat&, const Mat&) = default;
};

// A matrix from exactly six numeric operands; nothing otherwise.
std::optional<Mat> mat_from_operands(std::vector<QPDFObjectHandle> operands);

// The axis-aligned rectangle around every corner of `quads`.
Quad bounding_rectangle(const std::vector<Quad>& quads);

}  // namespace quillet::pdf
