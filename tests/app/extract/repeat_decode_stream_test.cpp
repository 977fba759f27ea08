// A stream poppler reads twice is decoded once; what it reads the second
// time is the same bytes, whatever state the stream is in, and documents
// that poppler decrypts keep nothing.
#include <gtest/gtest.h>
#include <zlib.h>

// poppler's headers, Object.h before the rest.
#include <Object.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <XRef.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <string>

#include "app/extract/pdf_text.hpp"
#include "app/extract/repeat_decode_stream.hpp"

namespace quillet {
namespace {

// Compresses data into one zlib stream. compressBound gives the largest size the result can need,
// and compress2 replaces size with the length it really used, so the resize cuts off the unused
// zero bytes at the end.
std::string deflate(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), 9);
  out.resize(size);
  return out;
}

// A PDF whose catalog names one stream (/Kept) with the given raw data and filter.
std::string pdf_with_stream(const std::string& raw, const std::string& filter) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
  // raw goes in as it is, so it must already be encoded the way filter says. With no filter the
  // entry is null and the bytes are the content itself.
  stream.replaceStreamData(raw, filter.empty() ? QPDFObjectHandle::newNull() : QPDFObjectHandle::newName(filter),
                           QPDFObjectHandle::newNull());
  stream = pdf.makeIndirectObject(stream);
  pdf.getRoot().replaceKey("/Kept", stream);
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  // By default the writer may compress stream data on its own. Preserving it keeps the unfiltered
  // case unfiltered.
  writer.setStreamDataMode(qpdf_s_preserve);
  // Object streams would be further compressed streams in the file. Without them /Kept is the only
  // stream here.
  writer.setObjectStreamMode(qpdf_o_disable);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// Looks the stream up from the catalog on each call, as a new use of it would, and reads it to the
// end. Anything but a stream gives a 14-character marker instead of bytes.
std::string read_kept_stream(PDFDoc& document) {
  Object catalog = document.getXRef()->getCatalog();
  Object object = catalog.dictLookup("Kept");
  if (!object.isStream()) return "(not a stream)";
  Stream* stream = object.getStream();
  // A stream must be reset before it is read, which also takes it back to its start for a repeated
  // read.
  stream->reset();
  std::string out;
  // doGetChars returns how many bytes it put into the chunk, and 0 at the end of the data stops
  // the loop.
  unsigned char chunk[4096];
  while (const int got = stream->doGetChars(sizeof chunk, chunk)) out.append(reinterpret_cast<char*>(chunk), static_cast<std::size_t>(got));
  stream->close();
  return out;
}

TEST(RepeatDecodeStream, ASecondReadGivesTheSameBytes) {
  // poppler needs its global parameters before a document is opened. They are shared by the
  // process, so they are made only if no earlier test did so.
  if (!globalParams) globalParams = std::make_unique<GlobalParams>();
  const std::string text = "BT /F1 12 Tf (Shared words) Tj ET\n";
  // One byte past the limit once decoded. Compressed, this run of a single letter is far smaller,
  // so the case holds only if the decoded size is what counts.
  const std::string large(MAX_KEPT_STREAM_BYTES + 1, 'x');
  std::string damaged = deflate(std::string(20000, 'y') + "tail");
  // Half of the compressed data is missing, so decoding breaks off part way. Each read must give
  // the same bytes up to that point.
  damaged.resize(damaged.size() / 2);
  struct Case {
    const char* name;
    std::string raw;
    std::string filter;
    bool kept;
  };
  const Case cases[] = {
      {"compressed", deflate(text), "/FlateDecode", true},
      {"unfiltered", text, "", false},
      {"larger than may be kept", deflate(large), "/FlateDecode", false},
      {"damaged", damaged, "/FlateDecode", true},
  };
  for (const Case& c : cases) {
    const std::string bytes = pdf_with_stream(c.raw, c.filter);
    auto streams = std::make_shared<DecodedStreams>();
    // PDFDoc takes ownership of the stream it is given. The stream is handed a pointer into bytes,
    // which is declared earlier and so outlives the document.
    PDFDoc document(new RepeatDecodeStream(bytes.data(), 0, static_cast<Goffset>(bytes.size()), Object(objNull),
                                           streams));
    ASSERT_TRUE(document.isOk()) << c.name;
    // Set once the document is open and before the first read, so all three reads run with it on.
    streams->keeping = true;
    const std::string first = read_kept_stream(document);
    const std::string second = read_kept_stream(document);
    const std::string third = read_kept_stream(document);
    // Equal reads prove nothing if they are all empty or all the marker text, which is shorter
    // than this.
    EXPECT_GT(first.size(), 20u) << c.name;
    EXPECT_EQ(second, first) << c.name;
    EXPECT_EQ(third, first) << c.name;
    std::size_t kept = 0;
    // An entry may hold a null pointer, which means no bytes were kept for that stream, so only
    // the others count.
    for (const auto& [where, decoded] : streams->decoded) kept += decoded != nullptr;
    EXPECT_EQ(kept, c.kept ? 1u : 0u) << c.name;
  }
}

// Three pages drawing one compressed form: every page shows its words,
// also when poppler decrypts the document (the bytes under the encryption
// must not be kept as if they were the stream's).
TEST(RepeatDecodeStream, PagesSharingAFormShowItOnEveryPage) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle font = pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
  QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, "BT /F1 12 Tf 72 600 Td (Shared form words) Tj ET");
  form.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
  form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 612 792]"));
  form.getDict().replaceKey("/Resources", QPDFObjectHandle::parse("<< >>"));
  // getKey hands back a handle to the same dictionary, not a copy, so these replacements change
  // the form itself.
  form.getDict().getKey("/Resources").replaceKey("/Font", QPDFObjectHandle::newDictionary());
  form.getDict().getKey("/Resources").getKey("/Font").replaceKey("/F1", font);
  form = pdf.makeIndirectObject(form);
  QPDFPageDocumentHelper pages(pdf);
  for (int index = 1; index <= 3; ++index) {
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /Font << >> /XObject << >> >>");
    resources.getKey("/Font").replaceKey("/F1", font);
    // Each page names the same indirect object, so the file holds the form's stream once and
    // poppler meets it three times.
    resources.getKey("/XObject").replaceKey("/Fm", form);
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 612 792] >>"));
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", pdf.makeIndirectObject(QPDFObjectHandle::newStream(
                                     &pdf, "/Fm Do BT /F1 12 Tf 72 700 Td (Page " + std::to_string(index) +
                                               " words) Tj ET")));
    pages.addPage(QPDFPageObjectHelper(page), false);
  }
  auto write = [&pdf](bool encrypted) {
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // With encryption on, the stream bytes in the file differ from the form's own data until they
    // are decrypted.
    if (encrypted) writer.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  };
  for (const bool encrypted : {false, true}) {
    auto text = extract_pdf_text_from_bytes(write(encrypted), PdfTextLimits{.workers = 1, .order = PdfTextOrder::Content});
    ASSERT_TRUE(text.ok()) << text.error();
    std::size_t shown = 0;
    // Each search starts one past the last hit, so every occurrence counts once. Three pages must
    // give 3; a page that lost the form would leave 2.
    for (std::size_t at = text->find("Shared form words"); at != std::string::npos;
         at = text->find("Shared form words", at + 1)) {
      ++shown;
    }
    EXPECT_EQ(shown, 3u) << (encrypted ? "encrypted: " : "") << *text;
    for (int index = 1; index <= 3; ++index) {
      EXPECT_NE(text->find("Page " + std::to_string(index) + " words"), std::string::npos) << *text;
    }
  }
}

}  // namespace
}  // namespace quillet
