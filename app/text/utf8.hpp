// UTF-8 checks, the lossy conversion used wherever bytes become shown text,
// and UTF-16 decoding for the binary formats that store it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quillet {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every maximal ill-formed subsequence replaced by U+FFFD, the
// usual lossy reading (valid input comes back unchanged).
std::string to_utf8_lossy(std::string_view bytes);

// Appends `code_point` as UTF-8; values that are not scalar values become U+FFFD.
void append_utf8(std::string& out, char32_t code_point);

// UTF-16 code units to UTF-8. Pairs of surrogates combine; a lone surrogate
// becomes U+FFFD.
std::string utf16_to_utf8(std::span<const char16_t> units);

// UTF-16BE bytes to UTF-8, as utf16_to_utf8; a trailing odd byte is dropped.
std::string utf16be_to_utf8(std::string_view bytes);

}  // namespace quillet
