// UTF-8 checks and the lossy conversion used wherever bytes become shown text.
#pragma once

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

}  // namespace quillet
