// Joining the strings of one content stream into lines and words by where
// their glyphs land, as text extractors do. Producers draw text a word or a
// character at a time with separate operators, and a value must be found
// however they split it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/pdf_clean/walker.hpp"

namespace quillet::pdf {

struct JoinedText {
  std::string text;                 // UTF-8; lines end in '\n'
  std::vector<PlacedGlyph> glyphs;  // text_start now into `text`
  std::vector<std::size_t> line_breaks;  // offsets of the '\n' between lines
};

// The characters that separate words in joined text.
inline bool is_word_break(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// Adds a run after those shown before it. A run continues the line of the
// glyph before it when its first glyph sits on that glyph's baseline and
// not far behind it; a gap wider than a narrow space reads as a word break.
void append_run(JoinedText& joined, const TextRun& run);

}  // namespace quillet::pdf
