/*
 * Turns a glyph name into UTF-8 text by cutting its suffix, splitting it at underscores and
 * resolving each component. The glyph list is tried first, then the hexadecimal forms.
 */
#include "app/pdf_clean/glyph_names.hpp"

#include <algorithm>
#include <optional>

#include "app/pdf_clean/encoding_tables.hpp"
#include "app/text/utf8.hpp"

namespace quillet::pdf {
namespace {

// Has no overflow check: callers pass at most six digits, which fit in 24 bits. Empty input would
// give 0, so callers check the length first.
std::optional<char32_t> hex_value(std::string_view digits) {
  char32_t value = 0;
  for (const char c : digits) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

// Surrogates, D800 to DFFF, are not characters and have no valid UTF-8 form.
bool is_scalar(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// "uni0041" or "uni00410042": whole groups of four, each a BMP scalar.
bool append_uni(std::string& out, std::string_view digits) {
  if (digits.empty() || digits.size() % 4 != 0) return false;
  std::string text;
  for (std::size_t i = 0; i < digits.size(); i += 4) {
    const auto cp = hex_value(digits.substr(i, 4));
    if (!cp || !is_scalar(*cp)) return false;
    append_utf8(text, *cp);
  }
  // Appended only once every group has passed, so "uni0041D800" adds nothing rather than a lone
  // "A".
  out += text;
  return true;
}

bool append_u(std::string& out, std::string_view digits) {
  if (digits.size() < 4 || digits.size() > 6) return false;
  const auto cp = hex_value(digits);
  if (!cp || !is_scalar(*cp)) return false;
  append_utf8(out, *cp);
  return true;
}

void append_component(std::string& out, std::string_view component) {
  // The binary search needs GLYPH_LIST sorted by name in string_view order.
  const auto found = std::lower_bound(
      GLYPH_LIST.begin(), GLYPH_LIST.end(), component,
      [](const GlyphListEntry& entry, std::string_view key) { return entry.name < key; });
  if (found != GLYPH_LIST.end() && found->name == component) {
    out += found->text;
    return;
  }
  if (component.starts_with("uni") && append_uni(out, component.substr(3))) return;
  if (component.starts_with("u")) append_u(out, component.substr(1));
}

}  // namespace

std::string glyph_name_text(std::string_view name) {
  // Without a dot, find returns npos and the whole name is kept; ".notdef" becomes empty.
  name = name.substr(0, name.find('.'));
  std::string out;
  while (!name.empty()) {
    const std::size_t end = std::min(name.find('_'), name.size());
    append_component(out, name.substr(0, end));
    // "f_i" yields "f", then "i"; the min stops the last component from removing past the end.
    name.remove_prefix(std::min(end + 1, name.size()));
  }
  return out;
}

}  // namespace quillet::pdf
