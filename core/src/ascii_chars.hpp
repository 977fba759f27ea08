// ASCII character classes for the validators. Tokens, keys and numbers are
// ASCII; Unicode-aware classes belong to the regex dialect, not here.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillet::core::ascii {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_letter(char c) { return is_upper(c) || is_lower(c); }
constexpr bool is_alnum(char c) { return is_digit(c) || is_letter(c); }
constexpr bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` is `lower_word` (written in lower case) in any case.
constexpr bool equals_lowered(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != lower_word[i]) return false;
  }
  return true;
}

// Whether `lower_word` (written in lower case) stands anywhere in `text`, in any case.
constexpr bool contains_lowered(std::string_view text, std::string_view lower_word) {
  for (std::size_t i = 0; i + lower_word.size() <= text.size(); ++i) {
    if (equals_lowered(text.substr(i, lower_word.size()), lower_word)) return true;
  }
  return false;
}

}  // namespace quillet::core::ascii
