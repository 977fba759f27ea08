/*
 * Decodes XML references in one pass while recording where each output byte came from.
 * decode_xml_entities finds candidates between "&" and ";", and decode_reference either appends
 * the character or leaves the output untouched. That lets a failed candidate be copied as ordinary
 * bytes.
 */
#include "app/text/xml_entities.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "app/text/ascii.hpp"
#include "app/text/utf8.hpp"

namespace quillet {
namespace {

// Appends `code` as UTF-8; false for what is no character (a reference
// to one stays as written).
bool append_character(std::string& out, std::uint32_t code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
  append_utf8(out, static_cast<char32_t>(code));
  return true;
}

// The character of the reference "&name;" ("amp", "#233", "#xE9"), as UTF-8.
bool decode_reference(std::string_view name, std::string& out) {
  constexpr std::array<std::pair<std::string_view, char>, 5> PREDEFINED = {
      {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
  for (const auto& [entity, c] : PREDEFINED) {
    if (name == entity) {
      out += c;
      return true;
    }
  }
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  // Eight digits, hexadecimal or decimal, fit in 32 bits, so code cannot overflow before
  // append_character checks its range.
  if (digits.empty() || digits.size() > 8) return false;
  std::uint32_t code = 0;
  for (char c : digits) {
    if (hex && ascii_hex_digit(c)) {
      code = code * 16 + static_cast<std::uint32_t>(ascii_digit(c) ? c - '0' : ascii_lower(c) - 'a' + 10);
    } else if (!hex && ascii_digit(c)) {
      code = code * 10 + static_cast<std::uint32_t>(c - '0');
    } else {
      return false;
    }
  }
  return append_character(out, code);
}

}  // namespace

DecodedXmlText decode_xml_entities(std::string_view bytes) {
  DecodedXmlText decoded;
  decoded.text.reserve(bytes.size());
  decoded.origin.reserve(bytes.size() + 1);
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes[at] == '&') {
      const std::size_t semicolon = bytes.find(';', at + 1);
      // Leaves room for 11 characters of name; the longest accepted, "#x" and eight digits, has
      // 10.
      if (semicolon != std::string_view::npos && semicolon - at <= 12) {
        if (decode_reference(bytes.substr(at + 1, semicolon - at - 1), decoded.text)) {
          // Every byte the reference produced maps to its "&"; "&#233;" yields two such entries.
          // For "a&amp;b" the origins are 0, 1, 6 and the closing 7.
          decoded.origin.resize(decoded.text.size(), at);
          at = semicolon + 1;
          continue;
        }
      }
    }
    decoded.text += bytes[at];
    // A failed "&" is copied alone and scanning resumes right after it, so "&&amp;" still decodes
    // to "&&".
    decoded.origin.push_back(at);
    ++at;
  }
  decoded.origin.push_back(bytes.size());
  return decoded;
}

}  // namespace quillet
