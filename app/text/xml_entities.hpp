// XML text with its entity and character references decoded ("&amp;" is
// "&", "&#233;" is "é"), each decoded byte mapped back to the bytes it came
// from: a value written "Tr0ub4dor&amp;3" is scanned as it reads, and what
// is found is replaced in the bytes as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct DecodedXmlText {
  std::string text;
  // origin[i]: where text[i]'s reference or byte starts in the source;
  // origin[text.size()] is the source's size. A span [s, e) of the text
  // is [origin[s], origin[e]) of the source.
  std::vector<std::size_t> origin;
};

// Decodes the five predefined entities and decimal and hexadecimal
// character references; anything else (an unknown or unterminated
// reference) stays as written.
DecodedXmlText decode_xml_entities(std::string_view bytes);

}  // namespace quillet
