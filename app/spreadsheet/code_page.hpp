// Text stored in a Windows code page, as Excel 5 and 95 workbooks keep their
// strings (the workbook's CODEPAGE record names it), decoded to UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet {

// The code page Excel 5/95 assumes when a workbook names none.
inline constexpr std::uint16_t DEFAULT_CODE_PAGE = 1252;

// Decodes `bytes` from code page `code_page` (1252, 1251, 437, 932, 10000
// Apple Roman ...). Bytes with no character in it become U+FFFD; a code
// page that isn't known reads as 1252, so text is never lost whole.
std::string decode_code_page(std::string_view bytes, std::uint16_t code_page);

}  // namespace quillet
