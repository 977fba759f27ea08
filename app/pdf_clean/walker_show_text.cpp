// Placing the glyphs of shown strings, and TJ arrays as one run.
#include <cmath>

#include "app/pdf_clean/stream_walk.hpp"

namespace quillet::pdf {
namespace {

// A TJ adjustment at least this wide (thousandths of text space) reads as a
// word gap, as text extractors read it.
constexpr double WORD_GAP = 200;

void advance(GraphicsState& s, double tx) {
  s.tm.e += tx * s.tm.a;
  s.tm.f += tx * s.tm.b;
}

}  // namespace

TextRun Walker::show_text(GraphicsState& state, QPDFObjectHandle resources,
                          std::string_view bytes) {
  TextRun run;
  if (!state.font) return run;
  const auto info = font_info(resources, *state.font);
  if (!info) return run;
  // The encoding follows the font bound in the current resources, which may
  // differ from the one whose widths the cache holds.
  const TextEncoding* encoding =
      text_encoding(resolved_key(resolved_key(resources, "/Font"), *state.font));

  const std::size_t n = info->code_bytes;
  const double tfs = state.font_size;
  const double th = state.horiz_scale;
  for (std::size_t offset = 0; offset + n <= bytes.size(); offset += n) {
    const std::string_view code = bytes.substr(offset, n);
    PlacedGlyph glyph;
    glyph.text_start = static_cast<std::uint32_t>(run.text.size());
    if (encoding != nullptr) run.text += encoding->decode(code);
    glyph.text_len = static_cast<std::uint32_t>(run.text.size() - glyph.text_start);

    const double w0 = info->width(code) / 1000;
    const double tw = (n == 1 && code[0] == ' ') ? state.word_spacing : 0;
    const Point right = state.ctm.apply_vector(state.tm.apply_vector({th, 0}));
    const Point up = state.ctm.apply_vector(state.tm.apply_vector({0, 1}));
    const Point origin = state.ctm.apply_point(state.tm.apply_point({0, state.rise}));
    const double adv = w0 * tfs;
    const double descent = -0.25 * tfs;
    const double ascent = 0.75 * tfs;
    auto at = [&](double along, double height) {
      return Point{origin.x + along * right.x + height * up.x,
                   origin.y + along * right.y + height * up.y};
    };
    glyph.quad = CompactQuad(Quad{at(0, descent), at(adv, descent), at(adv, ascent), at(0, ascent)});
    glyph.raw_start = static_cast<std::uint32_t>(offset);
    glyph.raw_len = static_cast<std::uint32_t>(n);
    const double step = w0 * tfs + state.char_spacing + tw;
    // A TJ number moves by -n/1000 * tfs * th; a glyph by step * th.
    glyph.kerning = tfs != 0 && std::isfinite(step / tfs) ? static_cast<float>(-step / tfs * 1000) : 0;
    run.glyphs.push_back(glyph);

    advance(state, step * th);
  }
  return run;
}

// Runs are laid out as they come and scanned together once the stream has
// been walked.
void Walker::add_run(StreamWalk& walk, TextRun run) { append_run(walk.joined, run); }

void Walker::show_and_scan(StreamWalk& walk, std::size_t index, QPDFObjectHandle string) {
  TextRun run = show_text(walk.state, walk.resources, string.getStringValue());
  for (PlacedGlyph& glyph : run.glyphs) glyph.op_index = static_cast<std::uint32_t>(index);
  add_run(walk, std::move(run));
}

// The strings of one TJ array are one run: producers commonly split words,
// even single glyphs, into elements separated by kerning, and a match must
// not depend on where they split.
void Walker::show_array(StreamWalk& walk, std::size_t index, QPDFObjectHandle array) {
  TextRun run;
  GraphicsState& s = walk.state;
  const int count = array.getArrayNItems();
  for (int i = 0; i < count; ++i) {
    QPDFObjectHandle element = array.getArrayItem(i);
    if (const auto k = number_of(element)) {
      advance(s, -*k / 1000 * s.horiz_scale * s.font_size);
      if (-*k >= WORD_GAP && !run.text.empty() && run.text.back() != ' ') run.text += ' ';
    } else if (element.isString()) {
      TextRun piece = show_text(s, walk.resources, element.getStringValue());
      for (PlacedGlyph& glyph : piece.glyphs) {
        glyph.text_start += static_cast<std::uint32_t>(run.text.size());
        glyph.element_index = static_cast<std::uint32_t>(i);
        glyph.op_index = static_cast<std::uint32_t>(index);
        run.glyphs.push_back(glyph);
      }
      run.text += piece.text;
    }
  }
  add_run(walk, std::move(run));
}

}  // namespace quillet::pdf
