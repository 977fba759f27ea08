// Small UTF-8 helpers over byte offsets.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillet::core::regex {

// Offset of the first byte that is not well-formed UTF-8, or npos.
std::size_t find_invalid_utf8(std::string_view text);

// The length of the UTF-8 character at `offset` (1 for a stray byte).
std::size_t utf8_length_at(std::string_view text, std::size_t offset);

// The start of the character that holds byte `offset` (itself when it starts
// one), never before `floor`.
std::size_t utf8_char_start(std::string_view text, std::size_t offset, std::size_t floor);

// Decodes the character at `offset` and moves `offset` past it; an ill-formed
// sequence decodes as U+FFFD.
char32_t decode_utf8(std::string_view text, std::size_t& offset);

}  // namespace quillet::core::regex
