/*
 * Finds out whether a text holds a word character beyond ASCII, on the first query only; the
 * Subject keeps the answer for later ones.
 */
#include <algorithm>

#include "regex/regex.hpp"
#include "regex/unicode_classes.hpp"
#include "regex/utf8.hpp"

namespace quillet::core::regex {
namespace {

bool scan_for_non_ascii_word_char(std::string_view text) {
  const auto is_ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  std::size_t offset = static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), is_ascii) - text.begin());
  while (offset < text.size()) {
    if (is_ascii(text[offset])) {
      ++offset;
      continue;
    }
    // decode_utf8 moves offset itself, so both paths advance. An ill-formed sequence decodes as
    // U+FFFD, which is no word character.
    if (is_word_code_point(decode_utf8(text, offset))) return true;
  }
  return false;
}

}  // namespace

Subject::Subject(std::string_view text) : text_(text) {}

bool Subject::has_non_ascii_word_char() const {
  if (!non_ascii_word_) non_ascii_word_ = scan_for_non_ascii_word_char(text_);
  return *non_ascii_word_;
}

}  // namespace quillet::core::regex
