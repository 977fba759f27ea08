// The exact matcher's view of UTF-8 text: one unit per step, each either a
// code point or an ill-formed sequence, and what holds between two units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

bool is_word_unit(char32_t code_point);

// The CONTEXT_* bits that hold at `at` between units `before` and `after`.
std::uint32_t context_between(std::size_t at, std::size_t size, char32_t before, bool before_is_word,
                              char32_t after, bool after_is_word);

}  // namespace quillet::core::regex
