/*
 * Turns the bytes of a PDF string into UTF-8 and notes which bytes gave which text, so a place in
 * the text can be traced back to the raw string. The leading bytes choose one of three decoding
 * loops, each adding text first and its piece after. Ligature expansion is a separate step that
 * changes lengths, so offsets taken before it need not fit its result.
 */
#include "app/pdf_clean/text_string.hpp"

#include <cstdint>

#include "app/pdf_clean/encoding_tables.hpp"
#include "app/text/utf8.hpp"

namespace quillet::pdf {
namespace {

// Returns 0 for a bad lead byte, a sequence cut off by the end, or a wrong continuation byte.
std::size_t utf8_sequence_length(std::string_view bytes, std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(bytes[i]);
  const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
                                        : (lead >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > bytes.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((static_cast<std::uint8_t>(bytes[i + k]) & 0xC0) != 0x80) return 0;
  }
  return n;
}

}  // namespace

DecodedText decode_text_string(std::string_view bytes) {
  DecodedText out;
  auto piece = [&](std::size_t raw_start, std::size_t raw_len, std::size_t text_start) {
    out.pieces.push_back({text_start, out.text.size() - text_start, raw_start, raw_len});
  };
  if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    out.utf16 = true;
    for (std::size_t i = 2; i + 1 < bytes.size();) {
      std::size_t len = 2;
      const auto high = static_cast<std::uint8_t>(bytes[i]);
      // A surrogate pair is one piece of four bytes: D8 3D DE 00 gives U+1F600.
      if (high >= 0xD8 && high <= 0xDB && i + 3 < bytes.size()) {
        const auto next = static_cast<std::uint8_t>(bytes[i + 2]);
        if (next >= 0xDC && next <= 0xDF) len = 4;
      }
      const std::size_t start = out.text.size();
      out.text += utf16be_to_utf8(bytes.substr(i, len));
      piece(i, len, start);
      i += len;
    }
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
    for (std::size_t i = 3; i < bytes.size();) {
      const std::size_t len = utf8_sequence_length(bytes, i);
      const std::size_t start = out.text.size();
      if (len == 0) {
        // A bad byte costs one replacement character and one byte, so decoding resumes at the very
        // next byte.
        append_utf8(out.text, 0xFFFD);
        piece(i, 1, start);
        ++i;
      } else {
        out.text.append(bytes.substr(i, len));
        piece(i, len, start);
        i += len;
      }
    }
  } else {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::size_t start = out.text.size();
      const char32_t cp = PDF_DOC_ENCODING[static_cast<std::uint8_t>(bytes[i])];
      // A byte the table maps to 0 adds no text but still gets a piece, with text_len 0.
      if (cp != 0) append_utf8(out.text, cp);
      piece(i, 1, start);
    }
  }
  return out;
}

std::string expand_ligatures(std::string text) {
  static const char* const EXPANSIONS[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
  // U+FB00 to U+FB06 are EF AC 80 to EF AC 86 in UTF-8.
  for (std::size_t at = text.find("\xEF\xAC"); at != std::string::npos;
       at = text.find("\xEF\xAC", at)) {
    const auto last = static_cast<unsigned char>(at + 2 < text.size() ? text[at + 2] : 0);
    if (last >= 0x80 && last <= 0x86) {
      const std::string letters = EXPANSIONS[last - 0x80];
      text.replace(at, 3, letters);
      at += letters.size();
    } else {
      // Other characters share these two bytes, such as U+FB1D (EF AC 9D), so the search must step
      // past them.
      at += 2;
    }
  }
  return text;
}

}  // namespace quillet::pdf
