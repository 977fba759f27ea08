// The exact matcher's view of UTF-8 text: one unit per step, each either a
// code point or an ill-formed sequence, and what holds between two units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "regex/exact_program.hpp"

namespace quillet::core::regex {

// An ill-formed sequence (its maximal prefix, as ICU delimits it). It matches
// no literal and no class, and is not a word character.
inline constexpr char32_t INVALID_UNIT = 0x110000;
// Before the start or past the end of the text.
inline constexpr char32_t NO_UNIT = 0x110001;

struct Unit {
  char32_t code_point = NO_UNIT;
  std::uint32_t length = 0;  // bytes
};

Unit decode_multibyte_unit(std::string_view text, std::size_t at);

// The unit starting at `at`; NO_UNIT at the end.
inline Unit unit_at(std::string_view text, std::size_t at) {
  if (at >= text.size()) return Unit{};
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return Unit{byte, 1};
  return decode_multibyte_unit(text, at);
}

// The unit ending at `at`, which must be a unit boundary; NO_UNIT at 0.
Unit unit_before(std::string_view text, std::size_t at);

bool is_word_beyond_ascii(char32_t code_point);

inline bool is_word_unit(char32_t code_point) {
  if (code_point >= 0x80) return is_word_beyond_ascii(code_point);
  return (code_point >= 'a' && code_point <= 'z') || (code_point >= 'A' && code_point <= 'Z') ||
         (code_point >= '0' && code_point <= '9') || code_point == '_';
}

// The CONTEXT_* bits that hold at `at` between units `before` and `after`.
inline std::uint32_t context_between(std::size_t at, std::size_t size, char32_t before, bool before_is_word,
                                     char32_t after, bool after_is_word) {
  std::uint32_t context = before_is_word != after_is_word ? CONTEXT_WORD_BOUNDARY : CONTEXT_NOT_WORD_BOUNDARY;
  if (at == 0) context |= CONTEXT_TEXT_START | CONTEXT_LINE_START;
  if (at == size) context |= CONTEXT_TEXT_END | CONTEXT_LINE_END;
  if (before == '\n') context |= CONTEXT_LINE_START;
  if (after == '\n') context |= CONTEXT_LINE_END;
  return context;
}

}  // namespace quillet::core::regex
