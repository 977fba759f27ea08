// UTF-8 building blocks for font and text-string decoding.
#pragma once

#include <string>
#include <string_view>

namespace quillet::pdf {

// Appends the UTF-8 form of a code point; surrogates and values beyond
// U+10FFFF become U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

// UTF-16BE bytes to UTF-8. Pairs of surrogates combine; a lone surrogate
// becomes U+FFFD and a trailing odd byte is dropped.
std::string utf16be_to_utf8(std::string_view bytes);

}  // namespace quillet::pdf
