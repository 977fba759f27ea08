/*
 * Converts between bytes and base64 text, both ways working from the one ALPHABET string. Decoding
 * looks up each character in a table built from it at compile time, gathers four sextets into 24
 * bits and emits three bytes. Encoding takes three bytes at a time and indexes the alphabet
 * directly. Each direction handles the short last group after its main loop.
 */
#include "app/text/base64.hpp"

#include <array>
#include <cstdint>

#include "app/text/ascii.hpp"

namespace quillet {
namespace {

// A character's position is its sextet value, so the order must not change.
constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each byte's six bits, or -1 for a byte out of the alphabet.
constexpr std::array<int, 256> SEXTETS = [] {
  std::array<int, 256> table{};
  table.fill(-1);
  // The cast matters where char is signed: a negative index would fall outside the table.
  for (std::size_t i = 0; i < ALPHABET.size(); ++i) table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int>(i);
  return table;
}();


}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  std::size_t held = 0;  // sextets in `bits`
  std::size_t padding = 0;
  for (const char c : text) {
    if (ascii_blank(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int sextet = SEXTETS[static_cast<unsigned char>(c)];
    // Once padding is seen only blanks and more padding may follow, so two padded streams joined
    // together, as in "TQ==TQ==", are refused.
    if (sextet < 0 || padding > 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(sextet);
    if (++held == 4) {
      out += static_cast<char>((bits >> 16) & 0xFF);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      held = 0;
    }
  }
  // Two or three sextets left over carry one or two bytes; one carries none.
  if (held == 1 || padding > 2 || (padding > 0 && held + padding != 4)) return std::nullopt;
  // Two sextets are 12 bits, of which the top eight are the byte: "TQ" is 19 and 16, so bits is
  // 1232, and 1232 >> 4 is 77, "M". Three are 18 bits, giving two bytes and two filler bits.
  if (held == 2) out += static_cast<char>((bits >> 4) & 0xFF);
  if (held == 3) {
    out += static_cast<char>((bits >> 10) & 0xFF);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

std::string encode_base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    const std::uint32_t bits = (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 16) |
                               (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8) |
                               std::uint32_t{static_cast<unsigned char>(bytes[at + 2])};
    for (int shift = 18; shift >= 0; shift -= 6) out += ALPHABET[(bits >> shift) & 0x3F];
  }
  // One or two bytes remain. They sit at the top of the 24 bits with zeros below: "M" alone gives
  // sextets 19 and 16, then two padding signs, "TQ==".
  if (const std::size_t left = bytes.size() - at; left > 0) {
    std::uint32_t bits = std::uint32_t{static_cast<unsigned char>(bytes[at])} << 16;
    if (left == 2) bits |= std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 8;
    out += ALPHABET[(bits >> 18) & 0x3F];
    out += ALPHABET[(bits >> 12) & 0x3F];
    out += left == 2 ? ALPHABET[(bits >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

}  // namespace quillet
