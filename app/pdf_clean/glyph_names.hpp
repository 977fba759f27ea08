// The text a glyph name stands for, as PDF font encodings name glyphs.
#pragma once

#include <string>
#include <string_view>

namespace quillet::pdf {

// Follows the glyph list's own rules: anything from the first "." on is
// dropped, "_" joins ligature components, and each component is a listed
// name, "uniXXXX…" (groups of four hex digits) or "uXXXX" to "uXXXXXX".
// Unknown components contribute nothing, so the result may be empty.
std::string glyph_name_text(std::string_view name);

}  // namespace quillet::pdf
