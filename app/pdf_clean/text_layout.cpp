#include "app/pdf_clean/text_layout.hpp"

#include <cmath>
#include <cstdint>

namespace quillet::pdf {
namespace {

// In units of the glyph's height (the font size as placed): how far off the
// baseline a glyph may sit and stay on the line (rise, superscripts), how
// far it may step back (overlapping kerning), and the gap that reads as a
// space (a space glyph is about a quarter of the height).
constexpr double SAME_LINE_OFFSET = 0.5;
constexpr double STEP_BACK = 0.5;
constexpr double WORD_GAP = 0.15;

Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double length(Point a) { return std::sqrt(dot(a, a)); }

enum class Separator { none, space, line };

// Quads run bottom-left, bottom-right, top-right, top-left; the baseline
// lies a quarter of the height above the bottom edge.
Separator separator(const Quad& before, const Quad& after) {
  const Point up = minus(before[3], before[0]);
  const double height = length(up);
  if (!(height > 1e-9) || !std::isfinite(height)) return Separator::line;
  const Point unit_up{up.x / height, up.y / height};
  Point right = minus(before[1], before[0]);
  double width = length(right);
  Point unit_right = width > 1e-9 ? Point{right.x / width, right.y / width}
                                  : Point{unit_up.y, -unit_up.x};
  const Point gap = minus(after[0], before[1]);
  const double across = dot(gap, unit_up);
  const double along = dot(gap, unit_right);
  if (!std::isfinite(across) || !std::isfinite(along)) return Separator::line;
  if (std::fabs(across) > SAME_LINE_OFFSET * height || along < -STEP_BACK * height) {
    return Separator::line;
  }
  return along > WORD_GAP * height ? Separator::space : Separator::none;
}

}  // namespace

void append_run(JoinedText& joined, const TextRun& run) {
  if (run.glyphs.empty()) return;
  if (!joined.glyphs.empty()) {
    switch (separator(joined.glyphs.back().quad.expand(), run.glyphs.front().quad.expand())) {
      case Separator::line:
        joined.line_breaks.push_back(joined.text.size());
        joined.text += '\n';
        break;
      case Separator::space:
        if (!is_word_break(joined.text.back()) && !(!run.text.empty() && is_word_break(run.text.front()))) {
          joined.text += ' ';
        }
        break;
      case Separator::none:
        break;
    }
  }
  const auto offset = static_cast<std::uint32_t>(joined.text.size());
  joined.text += run.text;
  for (PlacedGlyph glyph : run.glyphs) {
    glyph.text_start += offset;
    joined.glyphs.push_back(glyph);
  }
}

}  // namespace quillet::pdf
