// ASCII-only character classes and case handling for protocol and format
// names (HTTP headers, URI schemes, file extensions in tables, stream
// names, XML and base64 text), where the locale's or Unicode's rules would
// be wrong.
#pragma once

#include <algorithm>
#include <string_view>

namespace quillet {

constexpr bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool ascii_hex_digit(char c) {
  return ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// White space as XML and base64 text know it: space, tab, line feed, carriage return.
constexpr bool ascii_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

constexpr bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

}  // namespace quillet
