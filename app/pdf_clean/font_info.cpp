/*
 * Turns a font dictionary into a FontInfo and answers width lookups from it. resolve_font picks
 * the simple or the composite reader by subtype, and the reader sets the default width before
 * filling in individual codes. Simple fonts that yield no widths of their own fall back to the
 * standard face tables. A lookup tries the exact entries first, then the interval runs, then the
 * default.
 */
#include "app/pdf_clean/font_info.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <optional>

#include "app/pdf_clean/pdf_encoding.hpp"
#include "app/pdf_clean/pdf_objects.hpp"
#include "app/pdf_clean/standard_font_widths.hpp"
#include "app/text/utf8.hpp"

namespace quillet::pdf {
namespace {

// Range entries are stored code by code up to this many codes per font;
// beyond it they stay intervals, so a hostile W array costs no memory.
constexpr std::uint64_t MAX_EXPANDED_CODES = 1u << 18;

// Clamping comes before the cast because converting an out-of-range double to an integer is
// undefined. 5e9 becomes 4294967295, and 65.7 becomes 65.
std::uint32_t code_number(double value) {
  if (!(value > 0)) return 0;  // NaN and negatives clamp to 0
  return static_cast<std::uint32_t>(std::min(value, 4294967295.0));
}

// A standard font named without widths: each code's width is its
// character's in the standard face, as readers substitute it.
void read_standard_widths(QPDFObjectHandle font, FontInfo& info) {
  QPDFObjectHandle base_font = font.getKeyIfDict("/BaseFont");
  const auto face = base_font.isName() ? standard_face(base_font.getName()) : std::nullopt;
  if (!face) return;
  // One width fits all codes, so it replaces the default and the widths map stays empty.
  if (face->fixed_width != 0) {
    info.default_width = face->fixed_width;
    return;
  }
  const auto encoding = TextEncoding::of_font(font, false);
  if (!encoding) return;
  std::map<std::string, std::uint16_t, std::less<>> by_text;
  for (const CharWidth& entry : face->widths) {
    std::string text;
    append_utf8(text, entry.code_point);
    // emplace keeps the first width when two entries give the same text.
    by_text.emplace(std::move(text), entry.width);
  }
  for (unsigned code = 0; code < 256; ++code) {
    // The join goes through decoded text: code to character by the font's encoding, then character
    // to width. Codes without a match keep the default width.
    const auto found = by_text.find(encoding->decode(std::string(1, static_cast<char>(code))));
    if (found != by_text.end()) info.widths[code] = found->second;
  }
}

void read_simple_widths(QPDFObjectHandle font, FontInfo& info) {
  QPDFObjectHandle first_char = font.getKey("/FirstChar");
  const std::int64_t first = first_char.isInteger() ? first_char.getIntValue() : 0;
  // An indirect Widths array is not followed: such a font has no widths.
  QPDFObjectHandle widths = font.getKeyIfDict("/Widths");
  // Only a FirstChar that puts some entry on a code 0 to 255 matters; any
  // other (a huge one would overflow first + i) stores nothing.
  const int n = widths.isArray() ? widths.getArrayNItems() : 0;
  // With FirstChar -2 and three entries the codes are -2, -1 and 0, so the last one still counts.
  // With FirstChar -3 none would.
  if (widths.isArray() && !widths.isIndirect() && first <= 255 && first > -std::int64_t{n}) {
    for (int i = 0; i < n; ++i) {
      const auto w = number_of(widths.getArrayItem(i));
      const std::int64_t code = first + i;
      // An entry that is not a number is skipped but still uses up its code, so later entries stay
      // aligned.
      if (w && code >= 0 && code <= 255) info.widths[static_cast<std::uint32_t>(code)] = *w;
    }
  }
  QPDFObjectHandle descriptor = resolved_key(font, "/FontDescriptor");
  const auto missing = number_of(resolved_key(descriptor, "/MissingWidth"));
  info.default_width = missing.value_or(500);
  // Must follow the default_width assignment, since a fixed-width face overwrites that value.
  if (info.widths.empty()) read_standard_widths(font, info);
}

void read_composite_widths(QPDFObjectHandle font, FontInfo& info) {
  info.default_width = 1000;
  QPDFObjectHandle descendants = font.getKeyIfDict("/DescendantFonts");
  // Without a usable descendant the default of 1000 set above stands.
  if (!descendants.isArray() || descendants.isIndirect() || descendants.getArrayNItems() == 0) {
    return;
  }
  QPDFObjectHandle descendant = descendants.getArrayItem(0);
  if (!descendant.isDictionary()) return;
  if (const auto dw = number_of(descendant.getKey("/DW"))) {
    info.default_width = static_cast<double>(static_cast<float>(*dw));
  }
  QPDFObjectHandle w = descendant.getKey("/W");
  if (!w.isArray() || w.isIndirect()) return;
  const int n = w.getArrayNItems();
  std::uint64_t expanded = 0;
  // W mixes two forms: a code with an array of widths, and a first code, last code and width. [10
  // [500 600] 20 30 700] gives 10 the width 500, 11 the width 600, and 20 to 30 the width 700. The
  // step is two or three entries accordingly, and one past an entry that fits neither form.
  for (int i = 0; i < n;) {
    const auto first = number_of(w.getArrayItem(i));
    if (!first) {
      ++i;
      continue;
    }
    if (i + 1 >= n) break;
    QPDFObjectHandle next = w.getArrayItem(i + 1);
    if (next.isArray()) {
      std::uint32_t code = code_number(*first);
      const int m = next.getArrayNItems();
      for (int k = 0; k < m; ++k, ++code) {
        if (const auto width = number_of(next.getArrayItem(k))) info.widths[code] = *width;
      }
      i += 2;
    } else if (const auto last = next.isIndirect() ? std::nullopt : number_of(next)) {
      const std::uint32_t from = code_number(*first);
      const std::uint32_t to = code_number(*last);
      const auto width = i + 2 < n ? number_of(w.getArrayItem(i + 2)) : std::nullopt;
      if (width && from <= to) {
        // Counted in 64 bits because the full range, 0 to 4294967295, holds one code more than 32
        // bits can express.
        const std::uint64_t count = std::uint64_t{to} - from + 1;
        // The budget is shared by all ranges of the font, and a range is stored whole in one form
        // or the other. After 200000 expanded codes, a range of 100000 becomes a run, yet a later
        // one of 50000 still fits under 262144.
        if (expanded + count <= MAX_EXPANDED_CODES) {
          expanded += count;
          // The 64-bit counter lets the loop end when `to` is 4294967295; a 32-bit one would wrap
          // to 0.
          for (std::uint64_t code = from; code <= to; ++code) {
            info.widths[static_cast<std::uint32_t>(code)] = *width;
          }
        } else {
          info.runs.push_back({from, to, *width});
        }
      }
      i += 3;
    } else {
      ++i;
    }
  }
}

}  // namespace

// The bytes are read as a big-endian number, so 01 02 looks up code 258. Runs are searched
// backwards so that the latest of overlapping runs wins, as a later write to the map would.
double FontInfo::width(std::string_view code) const {
  std::uint32_t value = 0;
  for (const char c : code) value = (value << 8) | static_cast<std::uint8_t>(c);
  if (const auto found = widths.find(value); found != widths.end()) return found->second;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    if (run->first <= value && value <= run->last) return run->width;
  }
  return default_width;
}

bool is_composite(QPDFObjectHandle font) {
  QPDFObjectHandle subtype = font.getKeyIfDict("/Subtype");
  return subtype.isName() && subtype.getName() == "/Type0";
}

FontInfo resolve_font(QPDFObjectHandle font) {
  FontInfo info;
  info.composite = is_composite(font);
  info.code_bytes = info.composite ? 2 : 1;
  if (info.composite) {
    read_composite_widths(font, info);
  } else {
    read_simple_widths(font, info);
  }
  return info;
}

}  // namespace quillet::pdf
