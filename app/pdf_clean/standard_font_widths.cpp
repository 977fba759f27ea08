/*
 * Picks a width table from the family a font name starts with and the style words found anywhere
 * in it, ignoring case.
 */
#include "app/pdf_clean/standard_font_widths.hpp"

#include <string>

#include "app/text/ascii.hpp"

namespace quillet::pdf {

std::optional<StandardFace> standard_face(std::string_view base_font) {
  if (base_font.starts_with('/')) base_font.remove_prefix(1);
  // "/ABCDEF+Arial,Bold" is down to "Arial,Bold" after this and gets the bold Helvetica table.
  // Only the plus sign's position is checked.
  if (base_font.size() > 7 && base_font[6] == '+') base_font.remove_prefix(7);
  std::string name(base_font);
  for (char& c : name) c = ascii_lower(c);
  const auto has = [&](std::string_view part) { return name.find(part) != std::string::npos; };
  const bool bold = has("bold");
  const bool slanted = has("italic") || has("oblique");
  if (name.starts_with("helvetica") || name.starts_with("arial")) {
    if (bold) return StandardFace{slanted ? HELVETICA_BOLD_OBLIQUE_WIDTHS : HELVETICA_BOLD_WIDTHS};
    return StandardFace{slanted ? HELVETICA_OBLIQUE_WIDTHS : HELVETICA_WIDTHS};
  }
  if (name.starts_with("times")) {
    if (bold) return StandardFace{slanted ? TIMES_BOLD_ITALIC_WIDTHS : TIMES_BOLD_WIDTHS};
    return StandardFace{slanted ? TIMES_ITALIC_WIDTHS : TIMES_ROMAN_WIDTHS};
  }
  // The table stays empty and the fixed width serves every style, so bold and slant are not looked
  // at.
  if (name.starts_with("courier")) return StandardFace{{}, 600};
  return std::nullopt;
}

}  // namespace quillet::pdf
