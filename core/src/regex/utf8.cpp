/*
 * Wraps ICU's U8_* macros as helpers that validate, measure, decode and align by byte offset.
 */
#include "regex/utf8.hpp"

#include <unicode/utf8.h>

#include <cstdint>

// ICU's U8_* macros mix char, uint8_t and int inside their expansions.
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"

namespace quillet::core::regex {

std::size_t find_invalid_utf8(std::string_view text) {
  const auto length = static_cast<int64_t>(text.size());
  int64_t i = 0;
  while (i < length) {
    const int64_t start = i;
    UChar32 c = 0;
    U8_NEXT(text.data(), i, length, c);
    // U8_NEXT has already moved i past the bad sequence, so the saved start is reported.
    if (c < 0) return static_cast<std::size_t>(start);
  }
  return std::string_view::npos;
}

std::size_t utf8_length_at(std::string_view text, std::size_t offset) {
  auto i = static_cast<int64_t>(offset);
  U8_FWD_1(text.data(), i, static_cast<int64_t>(text.size()));
  return static_cast<std::size_t>(i) - offset;
}

char32_t decode_utf8(std::string_view text, std::size_t& offset) {
  auto i = static_cast<int64_t>(offset);
  UChar32 c = 0;
  U8_NEXT(text.data(), i, static_cast<int64_t>(text.size()), c);
  offset = static_cast<std::size_t>(i);
  return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

std::size_t utf8_char_start(std::string_view text, std::size_t offset, std::size_t floor) {
  if (offset >= text.size()) return offset;
  // A character has at most four bytes, so its lead lies at most three back; testing floor + back
  // also keeps the subtraction from wrapping.
  for (std::size_t back = 1; back <= 3 && offset >= floor + back; ++back) {
    const std::size_t lead = offset - back;
    const auto byte = static_cast<unsigned char>(text[lead]);
    if ((byte & 0xC0) != 0x80) {
      // The character must reach beyond `back` bytes to hold offset: in a two-byte character,
      // offset 1 gives 2 > 1 and moves to the lead, while after an ASCII byte 1 > 1 fails and
      // offset stands.
      return utf8_length_at(text, lead) > back ? lead : offset;
    }
  }
  return offset;
}

}  // namespace quillet::core::regex
