/*
 * Classifies a cell format as a date, a duration or neither, either by scanning its format code
 * or, for an identifier without a custom code, by fixed identifier ranges. Both scanners make one
 * pass from left to right and step over quoted text, and a quote or bracket left open ends the
 * scan with false.
 */
#include "app/spreadsheet/number_formats.hpp"

#include <cctype>

namespace quillet {

bool is_date_format_code(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const auto close = code.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      // Lands on the closing quote, which the loop's own ++i then passes: in `0" days"` the d, a
      // and y are never tested.
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is literal, padding or fill
    } else if (c == '[') {
      const auto close = code.find(']', i + 1);
      if (close == std::string_view::npos) return false;
      const std::string_view inside = code.substr(i + 1, close - i - 1);
      // [h], [mm], [ss]: elapsed time.
      if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
      i = close;
    } else {
      // The cast matters because tolower is undefined for negative values, which bytes above 127
      // become where char is signed.
      switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'd': case 'm': case 'y': case 'h': case 's': return true;
        default: break;
      }
    }
  }
  return false;
}

// h:mm is false here and [h]:mm is true; is_date_format_code accepts both, so only this function
// separates them.
bool is_duration_format_code(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '"') {
      const auto close = code.find('"', i + 1);
      if (close == std::string_view::npos) return false;
      i = close;
    } else if (code[i] == '\\') {
      ++i;
    } else if (code[i] == '[') {
      const auto close = code.find(']', i + 1);
      if (close == std::string_view::npos) return false;
      const std::string_view inside = code.substr(i + 1, close - i - 1);
      if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
      i = close;
    }
  }
  return false;
}

bool NumberFormats::is_duration(std::uint32_t id) const {
  const auto custom = custom_.find(id);
  if (custom != custom_.end()) return is_duration_format_code(custom->second);
  return id == 46;  // [h]:mm:ss
}

bool NumberFormats::is_date(std::uint32_t id) const {
  const auto custom = custom_.find(id);
  // A custom code decides alone, even when its identifier lies in a built-in range.
  if (custom != custom_.end()) return is_date_format_code(custom->second);
  // The built-in date and time formats, including the East Asian ones.
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

}  // namespace quillet
