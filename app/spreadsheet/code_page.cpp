/*
 * Decodes bytes to UTF-8 by way of UTF-16: the code page number becomes an ICU converter name, ICU
 * fills a buffer of UTF-16 units, and those are encoded again. Input that is already UTF-16LE or
 * UTF-8 goes around ICU. When no converter opens, or the conversion fails, the bytes are read as
 * lossy UTF-8 instead.
 */
#include "app/spreadsheet/code_page.hpp"

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

#include "app/text/utf8.hpp"

namespace quillet {
namespace {

// ICU's name for a Windows code page number.
std::string converter_name(std::uint16_t code_page) {
  switch (code_page) {
    case 367: return "US-ASCII";
    case 10000:
    case 32768: return "macintosh";  // Apple Roman
    case 32769: return "windows-1252";
    default: break;
  }
  // Pages in these ranges take the Windows name, so 1251 gives "windows-1251", while 437 falls
  // through to "ibm-437".
  if (code_page == 874 || (code_page >= 932 && code_page <= 950) || (code_page >= 1250 && code_page <= 1258)) {
    return "windows-" + std::to_string(code_page);
  }
  return "ibm-" + std::to_string(code_page);
}

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

Converter open_converter(std::uint16_t code_page) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(converter_name(code_page).c_str(), &status), ucnv_close);
  if (U_FAILURE(status) || !converter) {
    // ICU calls do nothing when handed a failed status, so it must be cleared before the second
    // attempt.
    status = U_ZERO_ERROR;
    converter.reset(ucnv_open("windows-1252", &status));
    if (U_FAILURE(status)) converter.reset();
  }
  return converter;
}

}  // namespace

std::string decode_code_page(std::string_view bytes, std::uint16_t code_page) {
  if (bytes.empty()) return {};
  if (code_page == 1200) {  // UTF-16LE
    std::vector<char16_t> units;
    // An odd byte at the end is dropped, since it makes no whole unit.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
      units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                            (static_cast<unsigned char>(bytes[at + 1]) << 8)));
    }
    return utf16_to_utf8(units);
  }
  if (code_page == 65001) return to_utf8_lossy(bytes);
  Converter converter = open_converter(code_page);
  if (!converter) return to_utf8_lossy(bytes);
  std::vector<char16_t> units(bytes.size() * 2 + 1);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(units.data()),
                                       static_cast<int32_t>(units.size()), bytes.data(),
                                       static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return to_utf8_lossy(bytes);
  return utf16_to_utf8(std::span<const char16_t>(units.data(), static_cast<std::size_t>(length)));
}

}  // namespace quillet
