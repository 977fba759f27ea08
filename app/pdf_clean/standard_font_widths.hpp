// The widths of the standard Type 1 fonts, for documents that name one
// without a Widths array (as many producers do): without them every glyph
// would seem 500 units wide, and a word drawn a letter at a time would seem
// spaced out and boxes would miss their text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quillet::pdf {

struct CharWidth {
  char32_t code_point;
  std::uint16_t width;  // thousandths of text space
};

// Generated tables (standard_font_widths_table.cpp), sorted by code point.
extern const std::span<const CharWidth> HELVETICA_WIDTHS;
extern const std::span<const CharWidth> HELVETICA_BOLD_WIDTHS;
extern const std::span<const CharWidth> HELVETICA_OBLIQUE_WIDTHS;
extern const std::span<const CharWidth> HELVETICA_BOLD_OBLIQUE_WIDTHS;
extern const std::span<const CharWidth> TIMES_ROMAN_WIDTHS;
extern const std::span<const CharWidth> TIMES_BOLD_WIDTHS;
extern const std::span<const CharWidth> TIMES_ITALIC_WIDTHS;
extern const std::span<const CharWidth> TIMES_BOLD_ITALIC_WIDTHS;

// One standard face: its widths by character, or one width for every
// glyph (Courier).
struct StandardFace {
  std::span<const CharWidth> widths;
  std::uint16_t fixed_width = 0;
};

// The standard face a BaseFont stands for, as readers substitute it: the
// standard names ("Helvetica-BoldOblique", "Times-Roman") and the common
// names of the same designs ("ArialMT", "Arial,Bold", "TimesNewRomanPS-ItalicMT",
// "CourierNew"), with or without a subset prefix ("ABCDEF+"). Nothing for
// any other font.
std::optional<StandardFace> standard_face(std::string_view base_font);

}  // namespace quillet::pdf
