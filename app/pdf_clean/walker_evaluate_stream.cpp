// Scanning a stream's joined text and turning each match into a box and
// the codes to drop.
#include <algorithm>
#include <utility>

#include "app/pdf_clean/stream_walk.hpp"
#include "app/pdf_clean/text_layout.hpp"
#include "quillet/core/detect.hpp"

namespace quillet::pdf {
namespace {

// Whether `f` overlaps one of `found`, which are sorted by start and do not
// overlap one another.
bool overlaps(const core::Finding& f, const std::vector<core::Finding>& found) {
  auto after = std::lower_bound(found.begin(), found.end(), f.end,
                                [](const core::Finding& g, std::uint64_t end) { return g.start < end; });
  return after != found.begin() && std::prev(after)->end > f.start;
}

// A value wrapped onto the next line: the last word of a line joined with
// the first word of the next, scanned on its own. A match over the join
// counts when the text as laid out did not already match there.
std::vector<core::Finding> wrapped_values(const JoinedText& joined,
                                          const std::vector<core::Finding>& found,
                                          core::Sensitivity sensitivity,
                                          std::span<const core::CustomPattern> custom_patterns) {
  std::vector<core::Finding> wrapped;
  const std::string& text = joined.text;
  for (const std::size_t at : joined.line_breaks) {
    std::size_t begin = at;
    while (begin > 0 && !is_word_break(text[begin - 1])) --begin;
    std::size_t end = at + 1;
    while (end < text.size() && !is_word_break(text[end])) ++end;
    if (begin == at || end == at + 1) continue;
    const std::size_t head = at - begin;
    const std::string word = text.substr(begin, head) + text.substr(at + 1, end - at - 1);
    for (core::Finding f : core::scan_text(word, sensitivity, custom_patterns)) {
      if (!(f.start < head && f.end > head)) continue;
      f.start += begin;
      f.end += f.end > head ? begin + 1 : begin;
      // Line breaks come in text order, and so do the matches over them.
      const bool after_last = wrapped.empty() || wrapped.back().end <= f.start;
      if (after_last && !overlaps(f, found)) wrapped.push_back(std::move(f));
    }
  }
  return wrapped;
}

}  // namespace

void Walker::evaluate_stream(StreamWalk& walk) {
  const JoinedText& joined = walk.joined;
  std::vector<core::Finding> found;
  if (!joined.text.empty()) {
    found = core::scan_text(joined.text, sensitivity_, custom_patterns_);
    std::vector<core::Finding> wrapped =
        wrapped_values(joined, found, sensitivity_, custom_patterns_);
    found.insert(found.end(), wrapped.begin(), wrapped.end());
    std::stable_sort(found.begin(), found.end(),
                     [](const core::Finding& a, const core::Finding& b) { return a.start < b.start; });
  }

  const std::vector<PlacedGlyph>& glyphs = joined.glyphs;
  const auto covers = [](const PlacedGlyph& glyph, const core::Finding& finding) {
    return glyph.text_start < finding.end && glyph.text_start + glyph.text_len > finding.start;
  };
  // Whether a line ends between glyph i - 1 and glyph i.
  const auto line_ends_before = [&](std::size_t i) {
    const auto at = std::lower_bound(joined.line_breaks.begin(), joined.line_breaks.end(),
                                     std::size_t{glyphs[i - 1].text_start});
    return at != joined.line_breaks.end() && *at < glyphs[i].text_start;
  };
  std::vector<std::string> values;
  // Glyph index span of each match, for the marked content around it.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  for (const core::Finding& finding : found) {
    // Glyphs lie in text order: a match's first one is found by halving.
    const auto from = std::partition_point(glyphs.begin(), glyphs.end(), [&](const PlacedGlyph& glyph) {
      return glyph.text_start + glyph.text_len <= finding.start;
    });
    const std::size_t first = static_cast<std::size_t>(from - glyphs.begin());
    std::size_t last = first;
    // Lines of one match get a box each, not one box over the lines between.
    std::vector<Quad> line;
    for (std::size_t i = first; i < glyphs.size() && glyphs[i].text_start < finding.end; ++i) {
      const PlacedGlyph& glyph = glyphs[i];
      if (!covers(glyph, finding)) continue;
      if (!line.empty() && line_ends_before(i)) {
        walk.rectangles.push_back(bounding_rectangle(line));
        line.clear();
      }
      line.push_back(glyph.quad.expand());
      last = i + 1;
      walk.strip_targets.push_back(StripTarget{glyph.op_index, glyph.element_index, glyph.raw_start,
                                               glyph.raw_start + glyph.raw_len, glyph.kerning});
    }
    if (line.empty()) continue;
    walk.rectangles.push_back(bounding_rectangle(line));
    std::string value = joined.text.substr(finding.start, finding.end - finding.start);
    std::erase(value, '\n');
    values.push_back(std::move(value));
    spans.emplace_back(first, last);
  }
  findings_.insert(findings_.end(), found.begin(), found.end());
  evaluate_marked_content(walk, values, spans);
}

}  // namespace quillet::pdf
