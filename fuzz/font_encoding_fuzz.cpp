// The decoders that turn a font's character codes into text: ToUnicode
// CMaps, and a simple font's Encoding entry (a standard name, or a
// dictionary with BaseEncoding and Differences). The first input byte picks
// the decoder, the rest is its input.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "app/pdf_clean/pdf_encoding.hpp"
#include "app/pdf_clean/to_unicode_map.hpp"

namespace {

using quillet::pdf::TextEncoding;
using quillet::pdf::ToUnicodeMap;

// Looks up codes of every length at every offset of the CMap's own bytes,
// which hits its ranges far more often than random codes would.
void look_up_codes(const ToUnicodeMap& map, std::string_view bytes) {
  const std::size_t limit = bytes.size() < 256 ? bytes.size() : 256;
  for (std::size_t offset = 0; offset < limit; ++offset) {
    for (std::size_t length = 1; length <= 4 && offset + length <= bytes.size(); ++length) {
      (void)map.lookup(bytes.substr(offset, length));
    }
  }
}

struct Fonts {
  QPDF doc;
  QPDFObjectHandle simple;
  QPDFObjectHandle composite;
  QPDFObjectHandle to_unicode;

  Fonts() {
    doc.emptyPDF();
    doc.setSuppressWarnings(true);
    simple = QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    composite = QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type0 /Encoding /Identity-H >>");
    to_unicode = QPDFObjectHandle::newStream(&doc, std::string());
    composite.replaceKey("/ToUnicode", to_unicode);
  }
};

// Never destroyed: qpdf's own static state may be gone by the time static
// destructors run at exit.
Fonts& fonts() {
  static Fonts* instance = new Fonts;
  return *instance;
}

void decode_simple_font(std::string_view encoding_entry) {
  Fonts& f = fonts();
  try {
    f.simple.replaceKey("/Encoding", QPDFObjectHandle::parse(std::string(encoding_entry)));
  } catch (const std::exception&) {
    return;  // not a PDF object
  }
  const auto encoding = TextEncoding::of_font(f.simple, false);
  if (!encoding) return;
  for (int code = 0; code < 256; ++code) (void)encoding->decode(std::string(1, static_cast<char>(code)));
}

void decode_composite_font(std::string_view cmap) {
  Fonts& f = fonts();
  f.to_unicode.replaceStreamData(std::string(cmap), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
  const auto encoding = TextEncoding::of_font(f.composite, true);
  if (!encoding) return;
  const std::size_t limit = cmap.size() < 128 ? cmap.size() : 128;
  for (std::size_t offset = 0; offset + 2 <= limit; ++offset) (void)encoding->decode(cmap.substr(offset, 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      look_up_codes(ToUnicodeMap::parse(input), input);
      break;
    case 1:
      decode_simple_font(input);
      break;
    default:
      decode_composite_font(input);
      break;
  }
  return 0;
}
