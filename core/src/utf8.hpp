// Decoding UTF-8 one character at a time. Inputs are valid UTF-8 (they come
// from JSON strings or have been checked); a malformed byte decodes as
// U+FFFD of length one so callers always make progress.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillet::core::utf8 {

struct Decoded {
  char32_t code_point;
  std::size_t length;  // bytes consumed, at least 1
};

inline Decoded decode(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char b0 = byte(0);
  const std::size_t left = text.size() - pos;
  const auto cont = [&](std::size_t i) { return i < left && (byte(i) & 0xC0) == 0x80; };
  if (b0 < 0x80) return {b0, 1};
  if (b0 >= 0xC2 && b0 < 0xE0 && cont(1)) {
    return {static_cast<char32_t>(((b0 & 0x1F) << 6) | (byte(1) & 0x3F)), 2};
  }
  if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
    const char32_t c = ((b0 & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    if (c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) return {c, 3};
  }
  if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
    const char32_t c = ((b0 & 0x07) << 18) | ((byte(1) & 0x3F) << 12) |
                       ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    if (c >= 0x10000 && c <= 0x10FFFF) return {c, 4};
  }
  return {0xFFFD, 1};
}

}  // namespace quillet::core::utf8
