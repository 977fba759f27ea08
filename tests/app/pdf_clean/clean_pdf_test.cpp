#include "app/pdf_clean/clean_pdf.hpp"
#include "app/pdf_check/check_pdf_copy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "pdf_test_support.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using pdf::testing::all_object_data;
using pdf::testing::count;
using pdf::testing::page_contents;
using pdf::testing::read_every_place;
using pdf::testing::read_with_mupdf;
using pdf::testing::read_with_poppler;
using pdf::testing::write_temp;
using testing_files::fixture;
using testing_files::read_bytes;

constexpr core::Sensitivity MEDIUM = 50;

CleanedPdf clean_fixture(const std::string& name) {
  auto result = clean_pdf(fixture("pdf/" + name), MEDIUM, {});
  EXPECT_TRUE(result.ok()) << name << ": " << (result.ok() ? "" : result.error());
  if (!result.ok() || !result->has_value()) {
    ADD_FAILURE() << name << ": no cleaned copy";
    return {};
  }
  return std::move(**result);
}

std::string utf16be(const std::string& ascii) {
  std::string out;
  for (const char c : ascii) {
    out += '\0';
    out += c;
  }
  return out;
}

// Every redacted copy is read back by two extractors that share no code
// with the cleaner: the values must be gone from both, the pages must all
// be there, and each match must have its box.
TEST(CleanPdf, RedactedCopiesHideEveryMatchFromIndependentReaders) {
  struct Case {
    std::string fixture;
    std::size_t findings;
    std::vector<std::string> secrets;
    // Black boxes per page as drawn; none when a box is invisible by design.
    std::optional<std::vector<std::size_t>> boxes;
    std::vector<std::string> kept;  // unmatched text that must still read
  };
  const Case cases[] = {
      {"operators.pdf",
       4,
       {"jane.doe@example.com", "bob@example.org", "carol@example.net", "dave@example.com"},
       std::vector<std::size_t>{4},
       {"Mail", "today", "call", "please", "ask", "now", "thanks"}},
      {"unclosed_q.pdf", 1, {"jane.doe@example.com"}, std::vector<std::size_t>{1}, {"x"}},
      // The box is painted under a collapsed space, so only the blanking shows.
      {"degenerate_ctm.pdf", 1, {"jane.doe@example.com"}, std::nullopt, {}},
      {"shared_form.pdf",
       1,
       {"jane.doe@example.com"},
       std::vector<std::size_t>{1, 1},
       {"Form owner", "page text"}},
      {"winansi_differences.pdf",
       1,
       {"jane@example.com"},
       std::vector<std::size_t>{1},
       {"Write to", "today"}},
      {"cid_identity.pdf",
       2,
       {"jane.doe@example.com", "555-123-4567"},
       std::vector<std::size_t>{2},
       {"Contact:", "phone"}},
      // The address is only in the ActualText; nothing visible to box.
      {"actual_text.pdf", 1, {"jane.doe@example.com"}, std::vector<std::size_t>{0}, {}},
      {"letter.pdf",
       3,
       {"support@quillet-example.com", "555-867-5309", "ann.smith@example.org"},
       std::vector<std::size_t>{3, 0},
       {"Dear customer", "Regards", "Page two has nothing to hide."}},
      // A letter at a time in standard fonts named without widths, and a
      // value wrapped onto the next line (a box on each).
      {"per_character.pdf",
       5,
       {"ann.lee@example.com", "AKIAIOSFODNN7EXAMPLE", "Tr0ub4dor&3xyz", "bob@example.org", "carl.doe@exam"},
       std::vector<std::size_t>{6},
       {"Contact:", "password:", "Reach", "soon", "Please write to", "for the details."}},
      {"libreoffice.pdf",
       4,
       {"jane.doe@example.com", "555-123-4567", "ops-team@example.org", "555 987 6543"},
       std::vector<std::size_t>{4},
       {"Meeting notes", "Contact Jane at", "Nothing else on this line is sensitive."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto source = fixture("pdf/" + c.fixture);
    const std::string source_text = read_with_poppler(source);
    for (const auto& secret : c.secrets) {
      ASSERT_NE(source_text.find(secret), std::string::npos) << "fixture lacks " << secret;
    }

    const CleanedPdf cleaned = clean_fixture(c.fixture);
    EXPECT_EQ(cleaned.findings_count, c.findings);
    EXPECT_LT(cleaned.leak_score, 100);
    const auto output = write_temp(c.fixture, cleaned.bytes);

    const auto mupdf = read_with_mupdf(output);
    EXPECT_EQ(mupdf.page_count, read_with_mupdf(source).page_count);
    std::string mupdf_text;
    for (const auto& text : mupdf.page_text) mupdf_text += text;
    const std::string poppler_text = read_with_poppler(output);
    const std::string raw = all_object_data(cleaned.bytes);
    for (const auto& secret : c.secrets) {
      EXPECT_EQ(mupdf_text.find(secret), std::string::npos) << secret;
      EXPECT_EQ(poppler_text.find(secret), std::string::npos) << secret;
      // Not in any object either, old content streams included.
      EXPECT_EQ(raw.find(secret), std::string::npos) << secret;
      EXPECT_EQ(raw.find(utf16be(secret)), std::string::npos) << secret;
    }
    for (const auto& text : c.kept) {
      EXPECT_NE(poppler_text.find(text), std::string::npos) << text;
      EXPECT_NE(mupdf_text.find(text), std::string::npos) << text;
    }
    if (c.boxes) {
      EXPECT_EQ(mupdf.page_boxes, *c.boxes);
    }
  }
}

// Only the codes of the match are dropped, a TJ number in their place; the
// rest of each string and the kerning numbers stay as they were.
TEST(CleanPdf, BlanksOnlyTheMatchedCodesOfEachOperator) {
  const CleanedPdf cleaned = clean_fixture("operators.pdf");
  const auto contents = page_contents(cleaned.bytes);
  ASSERT_EQ(contents.size(), 1u);
  const std::string& page = contents[0];
  const std::string expected[] = {
      "[ (Mail ) -", " ( today) ] TJ",         "T*\n[ (call ) -", " ( please) ] TJ",
      "2 Tw\n1 Tc\nT*\n[ (ask ) -", " ( now) ] TJ", "[ (to ) -",         " -15 -",
      " -250 (thanks) ] TJ",
  };
  for (const auto& operation : expected) {
    EXPECT_EQ(count(page, operation), 1u) << operation << "\nin:\n" << page;
  }
  EXPECT_EQ(count(page, " re\nf\n"), 4u);
}

TEST(CleanPdf, FormDrawnOnTwoPagesIsCountedAndBoxedOnce) {
  const CleanedPdf cleaned = clean_fixture("shared_form.pdf");
  EXPECT_EQ(cleaned.findings_count, 1u);
  // The box lives in the form's own stream, so both pages show it.
  for (const auto& page : page_contents(cleaned.bytes)) {
    EXPECT_EQ(count(page, " re\nf\n"), 0u) << page;
  }
  EXPECT_EQ(count(all_object_data(cleaned.bytes), " re\nf\n"), 1u);
}

// PyMuPDF's count of the pages that have a thumbnail.
std::string pages_with_thumbnails(const std::filesystem::path& path) {
  const std::string command =
      "/usr/bin/python3 -c 'import sys, fitz\ndocument = fitz.open(sys.argv[1])\n"
      "print(sum(document.xref_get_key(page.xref, \"Thumb\")[0] != \"null\" for page in document))' '" +
      path.string() + "' 2>&1";
  return testing_files::command_output(command);
}

// The document's bytes as qpdf writes them.
std::string written(QPDF& pdf) {
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// XMP keeps text XML-escaped: a password written "Tr0ub4dor&amp;3xyz" is
// found whole as it reads, its bytes as written are blanked, and the
// markup around it stays intact.
TEST(CleanPdf, MetadataIsScannedWithItsReferencesDecoded) {
  QPDF pdf;
  pdf.processFile(fixture("pdf/letter.pdf").string().c_str());
  const std::string xmp =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
      "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:description>password: "
      "Tr0ub4dor&amp;3xyz</dc:description><dc:title>Q&#51; report &#x2014; mail ann&#64;example.com</dc:title>"
      "</rdf:Description></rdf:RDF></x:xmpmeta>";
  QPDFObjectHandle metadata = QPDFObjectHandle::newStream(&pdf, xmp);
  metadata.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
  metadata.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
  pdf.getRoot().replaceKey("/Metadata", pdf.makeIndirectObject(metadata));
  auto result = clean_pdf(write_temp("xmp.pdf", written(pdf)), 80, {});
  ASSERT_TRUE(result.ok()) << result.error();
  ASSERT_TRUE(result->has_value());
  const std::string data = all_object_data((*result)->bytes);
  EXPECT_EQ(data.find("Tr0ub4dor"), std::string::npos);
  EXPECT_EQ(data.find("3xyz"), std::string::npos);
  EXPECT_EQ(data.find("ann&#64;example.com"), std::string::npos);
  EXPECT_NE(data.find("password: "), std::string::npos);
  EXPECT_NE(data.find("</dc:description><dc:title>Q&#51; report &#x2014; mail "), std::string::npos);
  EXPECT_NE(data.find("</dc:title></rdf:Description>"), std::string::npos);
}

// A page's thumbnail pictures the page before the boxes: the copy has none.
TEST(CleanPdf, PageThumbnailsAreDropped) {
  QPDF pdf;
  pdf.processFile(fixture("pdf/letter.pdf").string().c_str());
  const auto pages = pdf.getAllPages();
  for (QPDFObjectHandle page : pages) {
    QPDFObjectHandle thumb = QPDFObjectHandle::newStream(&pdf, std::string(4 * 4 * 3, '\x7f'));
    thumb.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(4));
    thumb.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(4));
    thumb.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
    thumb.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    page.replaceKey("/Thumb", pdf.makeIndirectObject(thumb));
  }
  const auto source = write_temp("thumbs.pdf", written(pdf));
  ASSERT_EQ(pages_with_thumbnails(source), std::to_string(pages.size()) + "\n");
  auto result = clean_pdf(source, MEDIUM, {});
  ASSERT_TRUE(result.ok()) << result.error();
  ASSERT_TRUE(result->has_value());
  EXPECT_GT((*result)->findings_count, 0u);
  EXPECT_EQ(pages_with_thumbnails(write_temp("thumbs.clean.pdf", (*result)->bytes)), "0\n");
}

// An editor's private data keeps the document as it was; the copy has none,
// in the catalog or on a page.
TEST(CleanPdf, EditorsPrivateDataIsDropped) {
  QPDF pdf;
  pdf.processFile(fixture("pdf/letter.pdf").string().c_str());
  QPDFObjectHandle drawing = pdf.makeIndirectObject(QPDFObjectHandle::newStream(&pdf, "(ann@example.com) Tj"));
  QPDFObjectHandle piece = QPDFObjectHandle::parse("<< /Illustrator << /LastModified (D:20240102) >> >>");
  piece.getKey("/Illustrator").replaceKey("/Private", drawing);
  pdf.getRoot().replaceKey("/PieceInfo", piece);
  QPDFObjectHandle first_page = pdf.getAllPages().front();
  first_page.replaceKey("/PieceInfo", piece.shallowCopy());
  const std::string source = written(pdf);
  ASSERT_NE(all_object_data(source).find("ann@example.com"), std::string::npos);
  auto result = clean_pdf(write_temp("pieces.pdf", source), MEDIUM, {});
  ASSERT_TRUE(result.ok()) << result.error();
  ASSERT_TRUE(result->has_value());
  EXPECT_EQ(all_object_data((*result)->bytes).find("ann@example.com"), std::string::npos);
  EXPECT_EQ(count(all_object_data((*result)->bytes), "D:20240102"), 0u);
}

// A form described in XFA keeps the values filled in as XML beside its
// fields: the copy keeps the XML, without the values.
TEST(CleanPdf, XfaFormValuesAreBlanked) {
  QPDF pdf;
  pdf.processFile(fixture("pdf/letter.pdf").string().c_str());
  QPDFObjectHandle datasets = pdf.makeIndirectObject(QPDFObjectHandle::newStream(
      &pdf, "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>"
            "<contact>ann@example.com</contact></form1></xfa:data></xfa:datasets>"));
  QPDFObjectHandle acroform = QPDFObjectHandle::parse("<< /Fields [] >>");
  QPDFObjectHandle xfa = QPDFObjectHandle::newArray();
  xfa.appendItem(QPDFObjectHandle::newString("datasets"));
  xfa.appendItem(datasets);
  acroform.replaceKey("/XFA", xfa);
  pdf.getRoot().replaceKey("/AcroForm", acroform);
  const std::string source = written(pdf);
  ASSERT_NE(all_object_data(source).find("ann@example.com"), std::string::npos);
  // The check of a copy reads the XML too.
  auto unclean = check_pdf_copy(source, MEDIUM, {});
  ASSERT_TRUE(unclean.ok()) << unclean.error();
  const auto unclean_form = std::find_if(unclean->begin(), unclean->end(),
                                         [](const PlaceCount& place) { return place.place == "form fields"; });
  ASSERT_NE(unclean_form, unclean->end());
  EXPECT_EQ(unclean_form->count, 1u);
  auto result = clean_pdf(write_temp("xfa.pdf", source), MEDIUM, {});
  ASSERT_TRUE(result.ok()) << result.error();
  ASSERT_TRUE(result->has_value());
  const std::string copy = all_object_data((*result)->bytes);
  EXPECT_EQ(copy.find("ann@example.com"), std::string::npos);
  EXPECT_NE(copy.find("<contact>"), std::string::npos);
  const auto form = std::find_if((*result)->places.begin(), (*result)->places.end(),
                                 [](const PlaceCount& place) { return place.place == "form fields"; });
  ASSERT_NE(form, (*result)->places.end());
  EXPECT_EQ(form->count, 1u);
}

// Scripts kept as streams (a form's submission to an address, a document's
// own script) keep their code, without the values; the check reads them.
TEST(CleanPdf, ScriptValuesAreBlanked) {
  QPDF pdf;
  pdf.processFile(fixture("pdf/image_only.pdf").string().c_str());
  QPDFObjectHandle submit = pdf.makeIndirectObject(QPDFObjectHandle::newStream(
      &pdf, "this.submitForm({cURL: \"mailto:forms.inbox@example.com\", cSubmitAs: \"PDF\"});"));
  QPDFObjectHandle action = QPDFObjectHandle::parse("<< /S /JavaScript >>");
  action.replaceKey("/JS", submit);
  pdf.getRoot().replaceKey("/OpenAction", action);
  // PDFDocEncoding, not UTF-8: its other bytes stay as they are.
  QPDFObjectHandle greeting = pdf.makeIndirectObject(
      QPDFObjectHandle::newStream(&pdf, "app.alert(\"Caf\xE9 \xB7 ask ann.lee@example.com\");"));
  QPDFObjectHandle names = QPDFObjectHandle::parse("<< /JavaScript << /Names [ (greeting) << /S /JavaScript >> ] >> >>");
  names.getKey("/JavaScript").getKey("/Names").getArrayItem(1).replaceKey("/JS", greeting);
  pdf.getRoot().replaceKey("/Names", names);
  const std::string source = written(pdf);

  auto unclean = check_pdf_copy(source, MEDIUM, {});
  ASSERT_TRUE(unclean.ok()) << unclean.error();
  ASSERT_EQ(unclean->size(), 1u);
  EXPECT_EQ((*unclean)[0].place, "scripts");
  EXPECT_EQ((*unclean)[0].count, 2u);

  auto result = clean_pdf(write_temp("scripts.pdf", source), MEDIUM, {});
  ASSERT_TRUE(result.ok()) << result.error();
  ASSERT_TRUE(result->has_value());
  ASSERT_EQ((*result)->places.size(), 1u);
  EXPECT_EQ((*result)->places[0].place, "scripts");
  const std::string copy = all_object_data((*result)->bytes);
  EXPECT_EQ(copy.find("example.com"), std::string::npos);
  EXPECT_NE(copy.find("this.submitForm({cURL: \"mailto:"), std::string::npos);
  EXPECT_NE(copy.find("app.alert(\"Caf\xE9 \xB7 ask "), std::string::npos);
  auto checked = check_pdf_copy((*result)->bytes, MEDIUM, {});
  ASSERT_TRUE(checked.ok()) << checked.error();
  EXPECT_TRUE(checked->empty());
}

TEST(CleanPdf, DocumentWithoutFindingsComesBackByteForByte) {
  const CleanedPdf cleaned = clean_fixture("image_only.pdf");
  EXPECT_EQ(cleaned.findings_count, 0u);
  EXPECT_EQ(cleaned.leak_score, 100);
  EXPECT_EQ(cleaned.bytes, read_bytes(fixture("pdf/image_only.pdf")));
}

TEST(CleanPdf, EncryptedDocumentIsNotRewritten) {
  const auto result = clean_pdf(fixture("pdf/encrypted.pdf"), MEDIUM, {});
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_FALSE(result->has_value());
}

// Whatever cannot be read, parsed or followed to the end is an error, so
// that the caller falls back to text instead of a copy that may still hold
// a value while claiming none.
TEST(CleanPdf, DocumentsThatCannotBeFullyReadAreErrors) {
  const std::string not_pdf = write_temp("notes.pdf", "just some text\n").string();
  struct Case {
    std::string path;
    std::string error_prefix;
    std::string error_part;
  };
  const Case cases[] = {
      {fixture("pdf/missing.pdf").string(), "couldn't parse PDF: ",
       "No such file or directory (os error 2)"},
      {not_pdf, "couldn't parse PDF: ", "notes.pdf"},
      {fixture("pdf/locked.pdf").string(), "couldn't parse PDF: ", "password"},
      {fixture("pdf/deep_forms.pdf").string(), "couldn't parse PDF page content: page 1: ",
       "nested more than 8 deep"},
  };
  for (const Case& c : cases) {
    const auto result = clean_pdf(c.path, MEDIUM, {});
    ASSERT_FALSE(result.ok()) << c.path;
    EXPECT_EQ(result.error().rfind(c.error_prefix, 0), 0u) << result.error();
    EXPECT_NE(result.error().find(c.error_part), std::string::npos) << result.error();
  }
}

// A page whose content stream qpdf reads only with warnings, and that holds
// nothing to clean, is kept byte for byte; the document stays a PDF and
// the address on its other page is redacted.
TEST(CleanPdf, PagesWithSyntaxOdditiesAndNothingToCleanAreKept) {
  const CleanedPdf cleaned = clean_fixture("syntax_oddities.pdf");
  EXPECT_EQ(cleaned.findings_count, 1u);
  const std::vector<std::string> before = page_contents(read_bytes(fixture("pdf/syntax_oddities.pdf")));
  const std::vector<std::string> after = page_contents(cleaned.bytes);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]);
  const std::string text = read_with_poppler(write_temp("oddities.pdf", cleaned.bytes));
  EXPECT_EQ(text.find("kim.lee@example.com"), std::string::npos) << text;
  EXPECT_NE(text.find("Quarterly figures"), std::string::npos) << text;
  EXPECT_NE(text.find("are attached"), std::string::npos) << text;
}

// A page read only with warnings that does hold a value keeps its own
// bytes, odd ones included, with only the operator that shows the value
// written again.
TEST(CleanPdf, PagesWithSyntaxOdditiesKeepTheirBytesAroundWhatIsCleaned) {
  const CleanedPdf cleaned = clean_fixture("malformed.pdf");
  EXPECT_EQ(cleaned.findings_count, 1u);
  const std::vector<std::string> after = page_contents(cleaned.bytes);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].rfind("BT /F1 12 Tf 72 700 Td ", 0), 0u) << after[0];
  EXPECT_NE(after[0].find("<zz> Tj ET"), std::string::npos) << after[0];
  EXPECT_EQ(after[0].find("jane.doe"), std::string::npos) << after[0];
  const std::string text = read_with_poppler(write_temp("malformed.pdf", cleaned.bytes));
  EXPECT_EQ(text.find("jane.doe@example.com"), std::string::npos) << text;
}

TEST(CleanPdf, CustomPatternsAreAppliedToPdfText) {
  const core::CustomPattern patterns[] = {{"1", "Owner", "Form owner", std::nullopt}};
  const auto result = clean_pdf(fixture("pdf/shared_form.pdf"), 0, patterns);
  ASSERT_TRUE(result.ok() && result->has_value());
  // At Low the address still counts; the custom label is one finding more.
  EXPECT_EQ((*result)->findings_count, 2u);
  const std::string text = read_with_poppler(write_temp("custom.pdf", (*result)->bytes));
  EXPECT_EQ(text.find("Form owner"), std::string::npos) << text;
  EXPECT_NE(text.find("page text"), std::string::npos) << text;
}

// A distinct address planted in every place a PDF keeps text is gone from
// the copy as every independent tool reads it, and is counted where it was.
TEST(CleanPdf, EveryPlaceThatHoldsTextIsCleaned) {
  const CleanedPdf cleaned = clean_fixture("places.pdf");
  const std::vector<PlaceCount> expected = {
      {"body", 4},    {"annotations", 6}, {"form fields", 4}, {"document properties", 1},
      {"metadata", 1}, {"outlines", 1},    {"attachments", 1}};
  ASSERT_EQ(cleaned.places.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(cleaned.places[i].place, expected[i].place);
    EXPECT_EQ(cleaned.places[i].count, expected[i].count) << expected[i].place;
  }
  EXPECT_EQ(cleaned.findings_count, 18u);

  const auto source = read_every_place(fixture("pdf/places.pdf"));
  const auto copy = read_every_place(write_temp("places.pdf", cleaned.bytes));
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(copy.at("qpdf_check"), "0");
  const std::string secrets[] = {
      "char.by.char",     "word.split",          "wrapped.value", "jeff.lig",
      "note.contents",    "author.title",        "rich.text",     "freetext.contents",
      "freetext.appearance", "link.target",      "field.value",   "field.default",
      "field.appearance", "signer.name",         "info.author",   "xmp.creator",
      "outline.title",    "attached.secret"};
  for (const std::string& secret : secrets) {
    bool planted = false;
    for (const auto& [tool, read] : source) planted |= read.find(secret) != std::string::npos;
    EXPECT_TRUE(planted) << "fixture lacks " << secret;
    for (const auto& [tool, read] : copy) {
      EXPECT_EQ(read.find(secret), std::string::npos) << secret << " still read by " << tool;
    }
  }
  for (const std::string kept : {"Plain body text stays.", "Per character:", "Ligature:",
                                 "and the line goes on."}) {
    EXPECT_NE(copy.at("pdftotext").find(kept), std::string::npos) << kept;
  }
  // A text attachment stays, its match masked.
  EXPECT_NE(copy.at("pdfdetach").find("Attached notes: [Masked_Email_1]"), std::string::npos);
}

}  // namespace
}  // namespace quillet
