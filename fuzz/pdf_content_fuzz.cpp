// The PDF content walker on one page content stream, drawn against a fixed
// document whose resources hold the kinds of font the walker decodes (a
// simple font with widths, a Differences encoding, a composite Identity-H
// font with a ToUnicode CMap, an unusable font) and form XObjects that draw
// text, each other and themselves. Whatever the walker writes back must
// parse as a content stream again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/pdf_clean/content_stream.hpp"
#include "app/pdf_clean/walker.hpp"

namespace {

using quillet::pdf::ContentEdit;
using quillet::pdf::ObjectId;

constexpr std::string_view TO_UNICODE =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
    "2 beginbfrange <0020> <007E> <0020> <0100> <0102> [<00E9> <D83DDE00> <0041030A>] endbfrange\n"
    "1 beginbfchar <0003> <0040> endbfchar\n"
    "endcmap CMapName currentdict /CMap defineresource pop end end\n";

QPDFObjectHandle stream(QPDF& doc, std::string_view dict, std::string_view data) {
  QPDFObjectHandle result = QPDFObjectHandle::newStream(&doc, std::string(data));
  QPDFObjectHandle entries = QPDFObjectHandle::parse(&doc, std::string(dict));
  for (const std::string& key : entries.getKeys()) result.getDict().replaceKey(key, entries.getKey(key));
  return result;
}

struct Fixture {
  QPDF doc;
  QPDFObjectHandle resources;

  Fixture() {
    doc.emptyPDF();
    doc.setSuppressWarnings(true);
    auto indirect = [&](std::string_view text) {
      return doc.makeIndirectObject(QPDFObjectHandle::parse(&doc, std::string(text)));
    };
    const QPDFObjectHandle simple = indirect(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding"
        " /FirstChar 32 /LastChar 40 /Widths [278 278 355 556 556 889 667 191 333] >>");
    const QPDFObjectHandle differences = indirect(
        "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding << /BaseEncoding /MacRomanEncoding"
        " /Differences [64 /at /B 90 /eacute /uni0416 /g123 /space] >> >>");
    const QPDFObjectHandle cid_font = indirect(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Noto /DW 1000"
        " /W [1 [500 600 700] 32 126 550 256 [1200]] >>");
    QPDFObjectHandle composite = indirect("<< /Type /Font /Subtype /Type0 /BaseFont /Noto /Encoding /Identity-H >>");
    composite.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({cid_font}));
    composite.replaceKey("/ToUnicode", doc.makeIndirectObject(stream(doc, "<< >>", TO_UNICODE)));
    const QPDFObjectHandle unusable = indirect("<< /Type /Font /Subtype /Type0 /Encoding /Identity-H >>");

    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", simple);
    fonts.replaceKey("/F2", differences);
    fonts.replaceKey("/F3", composite);
    fonts.replaceKey("/F4", unusable);
    resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    resources.replaceKey("/ExtGState", QPDFObjectHandle::parse("<< /G1 << /CA 0.5 >> >>"));

    // Forms share the page's resources, so each can draw every other and itself.
    QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    const std::string form_dict = "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Matrix [1 0 0 1 10 10] >>";
    auto form = [&](std::string_view name, std::string_view content) {
      QPDFObjectHandle f = doc.makeIndirectObject(stream(doc, form_dict, content));
      f.getDict().replaceKey("/Resources", resources);
      xobjects.replaceKey(std::string(name), f);
    };
    form("/Text", "BT /F1 12 Tf 72 700 Td (mail a@b.co) Tj ET");
    form("/Nest", "q 2 0 0 2 0 0 cm /Text Do /Loop Do Q");
    form("/Loop", "/Nest Do /Loop Do");
    xobjects.replaceKey("/Image", doc.makeIndirectObject(stream(
        doc, "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray >>",
        "\x80")));
  }
};

// Never destroyed: qpdf's own static state may be gone by the time static
// destructors run at exit.
Fixture& fixture() {
  static Fixture* instance = new Fixture;
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  Fixture& f = fixture();
  quillet::pdf::Walker walker(f.doc, 100, {});
  std::set<ObjectId> visited_forms;
  std::vector<ContentEdit> edits;
  quillet::core::Result<std::string> rewritten = std::string();
  try {
    rewritten = walker.process(content, f.resources, 0, visited_forms, edits);
  } catch (const std::exception&) {
    return 0;  // object access errors end the clean as a whole, as in clean_pdf
  }
  if (!rewritten.ok()) return 0;
  // What is written back parses, and without guessing unless the source
  // needed the guess too: the walker keeps a page's odd bytes around the
  // operators it writes again ("<zz> Tj" stays as it was), and adds none.
  const auto source = quillet::pdf::parse_content(std::string(content));
  const bool source_guessed = !source.ok() || source->warning;
  const auto parses = [&](const std::string& text) {
    const auto parsed = quillet::pdf::parse_content(text);
    return parsed.ok() && (source_guessed || !parsed->warning);
  };
  if (*rewritten != content && !parses(*rewritten)) std::abort();
  for (const ContentEdit& edit : edits) {
    if (!parses(edit.content)) std::abort();
  }
  return 0;
}
