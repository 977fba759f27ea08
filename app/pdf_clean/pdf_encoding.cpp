/*
 * Turns a font dictionary into a lookup from character codes to UTF-8 text. `of_font` gathers up
 * to two sources: a parsed ToUnicode map and, unless the font is composite, a 256-entry table
 * built from its Encoding. `decode` asks the map first and the table second, code by code, so a
 * map that covers only some codes leaves the others to the table.
 */
#include "app/pdf_clean/pdf_encoding.hpp"

#include "app/pdf_clean/qpdf.hpp"

#include "app/pdf_clean/decode_budget.hpp"
#include "app/pdf_clean/glyph_names.hpp"
#include "app/pdf_clean/pdf_objects.hpp"
#include "app/pdf_clean/text_string.hpp"
#include "app/text/utf8.hpp"

namespace quillet::pdf {
namespace {

std::array<std::string, 256> table_text(const CodeTable& table) {
  std::array<std::string, 256> text;
  for (std::size_t code = 0; code < 256; ++code) {
    // A zero entry means the code has no character; its text stays empty.
    if (table[code] != 0) append_utf8(text[code], table[code]);
  }
  return text;
}

// Encoding name or dictionary -> code texts. Without a usable base the
// font's built-in encoding applies, which for the text of Latin fonts is
// in practice StandardEncoding.
std::array<std::string, 256> simple_encoding(QPDFObjectHandle font) {
  QPDFObjectHandle encoding = resolved_key(font, "/Encoding");
  QPDFObjectHandle base = encoding;
  if (encoding.isDictionary()) base = resolved_key(encoding, "/BaseEncoding");
  const CodeTable* table = base.isName() ? standard_encoding(base.getName()) : nullptr;
  std::array<std::string, 256> text = table_text(table ? *table : STANDARD_ENCODING);

  // When `encoding` is a name or missing, this is a null object and the base table is returned as
  // it stands.
  QPDFObjectHandle differences = resolved_key(encoding, "/Differences");
  if (!differences.isArray()) return text;
  std::int64_t code = 0;
  const int n = differences.getArrayNItems();
  for (int i = 0; i < n; ++i) {
    QPDFObjectHandle item = differences.getArrayItem(i);
    if (item.isInteger()) {
      // A number sets the code for the names after it, each name taking the next one: [65 /A /B
      // 200 /C] fills 65, 66 and 200.
      code = item.getIntValue();
    } else if (item.isName()) {
      // Names outside the table are dropped but still counted, so after -1 the second name lands
      // on code 0.
      if (code >= 0 && code <= 255) {
        text[static_cast<std::size_t>(code)] = glyph_name_text(item.getName().substr(1));
      }
      ++code;
    }
  }
  return text;
}

}  // namespace

const CodeTable* standard_encoding(std::string_view name) {
  if (name == "/StandardEncoding") return &STANDARD_ENCODING;
  if (name == "/WinAnsiEncoding") return &WIN_ANSI_ENCODING;
  if (name == "/MacRomanEncoding") return &MAC_ROMAN_ENCODING;
  if (name == "/PDFDocEncoding") return &PDF_DOC_ENCODING;
  return nullptr;
}

std::optional<TextEncoding> TextEncoding::of_font(QPDFObjectHandle font, bool composite) {
  if (!font.isDictionary()) return std::nullopt;
  TextEncoding encoding;
  QPDFObjectHandle to_unicode = resolved_key(font, "/ToUnicode");
  if (to_unicode.isStream()) {
    try {
      const std::string data = decoded_stream_data(to_unicode);
      ToUnicodeMap map = ToUnicodeMap::parse(data);
      // An empty map is not kept, so a composite font that has nothing else gives no encoding at
      // all.
      if (!map.empty()) encoding.to_unicode_ = std::move(map);
    } catch (const std::exception&) {
      // An undecodable CMap is no CMap; the Encoding may still serve.
    }
  }
  if (!composite) encoding.simple_ = simple_encoding(font);
  if (!encoding.to_unicode_ && !encoding.simple_) return std::nullopt;
  return encoding;
}

std::string TextEncoding::decode(std::string_view code) const {
  if (to_unicode_) {
    if (auto text = to_unicode_->lookup(code)) return expand_ligatures(std::move(*text));
  }
  if (simple_ && code.size() == 1) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    return expand_ligatures((*simple_)[static_cast<std::uint8_t>(code[0])]);
  }
  return {};
}

}  // namespace quillet::pdf
