#include "regex/text_units.hpp"

#include <unicode/utf8.h>

#include "regex/unicode_classes.hpp"

// ICU's U8_* macros mix char, uint8_t and int inside their expansions.
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"

namespace quillet::core::regex {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Unit decode_multibyte_unit(std::string_view text, std::size_t at) {
  auto i = static_cast<int64_t>(at);
  UChar32 c = 0;
  U8_NEXT(text.data(), i, static_cast<int64_t>(text.size()), c);
  const auto length = static_cast<std::uint32_t>(static_cast<std::size_t>(i) - at);
  return Unit{c < 0 ? INVALID_UNIT : static_cast<char32_t>(c), length};
}

Unit unit_before(std::string_view text, std::size_t at) {
  if (at == 0) return Unit{};
  const auto last = static_cast<unsigned char>(text[at - 1]);
  if (last < 0x80) return Unit{last, 1};
  if (!is_continuation(last)) return Unit{INVALID_UNIT, 1};
  // Every byte that is not a continuation byte starts a unit when decoding
  // forwards, so decoding from the nearest one finds the unit that ends here,
  // unless what lies between is stray continuation bytes.
  for (std::size_t back = 2; back <= 4 && back <= at; ++back) {
    const std::size_t start = at - back;
    if (is_continuation(static_cast<unsigned char>(text[start]))) continue;
    const Unit unit = unit_at(text, start);
    if (start + unit.length == at) return unit;
    break;
  }
  return Unit{INVALID_UNIT, 1};
}

bool is_word_beyond_ascii(char32_t code_point) {
  return code_point <= MAX_CODE_POINT && is_word_code_point(code_point);
}

}  // namespace quillet::core::regex
