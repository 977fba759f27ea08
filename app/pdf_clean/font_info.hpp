// Code length and glyph widths of a font, read from its dictionaries alone
// (no font program is read).
#pragma once

#include "app/pdf_clean/qpdf.hpp"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillet::pdf {

struct FontInfo {
  bool composite = false;      // Type0
  double default_width = 500;  // glyph units (thousandths of text space)
  // Code -> width. Simple fonts use codes 0 to 255, composite fonts 32-bit
  // code values.
  std::unordered_map<std::uint32_t, double> widths;
  std::size_t code_bytes = 1;

  // A W array may give one width to billions of codes; such runs stay
  // intervals instead of entries. Consulted after `widths`, latest first.
  struct WidthRun {
    std::uint32_t first;
    std::uint32_t last;
    double width;
  };
  std::vector<WidthRun> runs;

  // Width of one code of exactly `code_bytes` bytes.
  double width(std::string_view code) const;
};

// True for Type0 fonts: Subtype is the name Type0.
bool is_composite(QPDFObjectHandle font);

// Builds a FontInfo from a font dictionary. Never fails: a missing or
// malformed entry falls back to its default.
FontInfo resolve_font(QPDFObjectHandle font);

}  // namespace quillet::pdf
