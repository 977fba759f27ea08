// PDF text strings (document information, annotations, marked content):
// UTF-16BE or UTF-8 after their byte-order marks, PDFDocEncoding otherwise.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::pdf {

// One character of the decoded text and the bytes it came from.
struct TextPiece {
  std::size_t text_start;
  std::size_t text_len;
  std::size_t raw_start;
  std::size_t raw_len;
};

struct DecodedText {
  std::string text;  // UTF-8
  std::vector<TextPiece> pieces;
  bool utf16 = false;
};

DecodedText decode_text_string(std::string_view bytes);

// Ligature characters (U+FB00 to U+FB06) replaced by the letters they
// join, as extractors read them: an address set with an "ff" ligature is
// still an address.
std::string expand_ligatures(std::string text);

}  // namespace quillet::pdf
