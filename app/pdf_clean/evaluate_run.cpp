// Scanning a run and turning each match into a box and strip targets.
#include <algorithm>

#include "app/pdf_clean/stream_walk.hpp"
#include "quillet/core/detect.hpp"

namespace quillet::pdf {

// Scans one run's text and maps each match back to the page through the glyphs whose text ranges
// it overlaps. The matched values are returned, while rectangles and strip targets are appended to
// the caller's vectors and the findings to findings_.
std::vector<std::string> Walker::evaluate_run(const std::string& text,
                                              const std::vector<PlacedGlyph>& glyphs,
                                              std::vector<Quad>& rectangles,
                                              std::vector<StripTarget>& strip_targets,
                                              std::size_t op_index) {
  std::vector<std::string> values;
  if (text.empty()) return values;
  const std::vector<core::Finding> found = core::scan_text(text, sensitivity_, custom_patterns_);
  for (const core::Finding& finding : found) {
    values.push_back(text.substr(finding.start, finding.end - finding.start));
    std::vector<Quad> quads;
    // One target per string operand touched, in the order first touched.
    std::vector<StripTarget> targets;
    for (const PlacedGlyph& glyph : glyphs) {
      // Half-open overlap test. For a match at 3 to 6, a glyph starting at 5 with length 2 is
      // taken whole, while one starting at 6 is not.
      if (!(glyph.text_start < finding.end && glyph.text_start + glyph.text_len > finding.start)) {
        continue;
      }
      quads.push_back(glyph.quad);
      const std::size_t raw_end = glyph.raw_start + glyph.raw_len;
      auto target = std::find_if(targets.begin(), targets.end(), [&](const StripTarget& t) {
        return t.element_index == glyph.element_index;
      });
      if (target == targets.end()) {
        targets.push_back(StripTarget{op_index, glyph.element_index, glyph.raw_start, raw_end});
      } else {
        // The range only widens: glyph bytes 2 to 4 and 6 to 8 give 2 to 8, so bytes between them
        // go too.
        target->byte_start = std::min(target->byte_start, glyph.raw_start);
        target->byte_end = std::max(target->byte_end, raw_end);
      }
    }
    // A match no glyph overlaps has no box, yet stays in values and findings_.
    if (quads.empty()) continue;
    rectangles.push_back(bounding_rectangle(quads));
    strip_targets.insert(strip_targets.end(), targets.begin(), targets.end());
  }
  findings_.insert(findings_.end(), found.begin(), found.end());
  return values;
}

}  // namespace quillet::pdf
