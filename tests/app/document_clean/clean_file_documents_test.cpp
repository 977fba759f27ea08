// The document cleaners as the clean-file flow reaches them.
#include <gtest/gtest.h>


#include "app/document_clean/package_check.hpp"
#include "app/file_clean/clean_file.hpp"
#include "app/package/zip_writer.hpp"
#include "tests/app/document_clean/document_test_support.hpp"
#include "tests/support/compound_file_builder.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_documents::entry_content;
using testing_documents::read_back;
using testing_files::fixture;
using testing_files::read_bytes;
using testing_files::TempDir;
using testing_files::write_bytes;

core::Result<FileCleanResult> clean(const std::filesystem::path& path) {
  return clean_file(path, 50, core::RedactionMode::Mask, {}, available_cleaners());
}

TEST(CleanFileDocuments, CopiesKeepTheirFormatAndOpen) {
  struct Case {
    std::string fixture;
    std::string name;
    std::string output;
    std::string gone;  // an address the source holds and the copy must not
  };
  const std::vector<Case> cases = {
      {"docx/parts.docx", "Report.DOCX", "Report.clean.docx", "ann@example.com"},
      {"xlsx/people.xlsx", "people.xlsx", "people.clean.xlsx", "dee@example.org"},
      {"xlsx/macros.xlsm", "budget.XLSM", "budget.clean.xlsm", "gus@example.com"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string source = read_bytes(fixture(c.fixture));
    write_bytes(dir / c.name, source);
    auto result = clean(dir / c.name);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->output_path, dir / c.output);
    EXPECT_TRUE(result->format_preserved);
    EXPECT_GT(result->findings_count, 0u);
    EXPECT_EQ(read_bytes(dir / c.name), source);
    const std::string read = to_json_text(read_back(dir / c.output));
    EXPECT_EQ(read.find(c.gone), std::string::npos) << read;
    EXPECT_NE(read.find("[Masked_Email_1]"), std::string::npos) << read;
  }
}

TEST(CleanFileDocuments, NotAPackageFailsAndWritesNothing) {
  struct Case {
    std::string name;
    std::string output;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"notes.docx", "notes.clean.docx", "couldn't parse DOCX: Not a zip archive"},
      {"book.xlsx", "book.clean.xlsx", "couldn't open spreadsheet: Not a zip archive"},
      {"book.xlsm", "book.clean.xlsm", "couldn't open spreadsheet: Not a zip archive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_bytes(dir / c.name, "just text, write ann@example.com\n");
    auto result = clean(dir / c.name);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.message);
    EXPECT_FALSE(std::filesystem::exists(dir / c.output));
  }
}

std::string package(const std::vector<std::pair<std::string, std::string>>& items) {
  auto writer = ZipWriter::create();
  for (const auto& [name, content] : items) EXPECT_TRUE(writer->add(name, content, {}).ok());
  auto bytes = writer->finish();
  return bytes.ok() ? *bytes : std::string();
}

// Text the rewriters pass over (a CDATA section inside a run is not plain
// character data to them, an attribute of a part they don't know) is still
// there for a reader: the check of the copy finds it, and the clean fails
// instead of calling the copy clean.
TEST(CleanFileDocuments, ACopyThatStillLeaksIsNotWritten) {
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> parts;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"memo.docx",
       {{"word/document.xml", "<w:document " + w + "><w:body><w:p><w:r><w:t>ann@example.com</w:t></w:r></w:p>"
                              "<w:p><w:r><w:t><![CDATA[bob@example.org]]></w:t></w:r></w:p></w:body></w:document>"}},
       "couldn't clean this file completely: 1 leak could not be removed (1 in word/document.xml). "
       "No copy was written."},
      {"book.xlsx",
       {{"xl/sharedStrings.xml", "<sst><si><t><![CDATA[ann@example.com]]></t></si></sst>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>a<![CDATA[ bob@example.org]]></t>"
                                     "</is></c></row></sheetData></worksheet>"}},
       "couldn't clean this file completely: 2 leaks could not be removed (1 in xl/sharedStrings.xml, 1 in "
       "xl/worksheets/sheet1.xml). No copy was written."},
      // An address in an attribute of a part no rewriter knows.
      {"notes.docx",
       {{"word/document.xml", "<w:document " + w + "><w:body><w:p><w:r><w:t>plain</w:t></w:r></w:p></w:body></w:document>"},
        {"word/extensions.xml", "<extensions><extension owner=\"ann@example.com\" id=\"{6B3A0F52-0C4A-4B8E}\"/></extensions>"}},
       "couldn't clean this file completely: 1 leak could not be removed (1 in word/extensions.xml). No copy was written."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_bytes(dir / c.name, package(c.parts));
    auto result = clean(dir / c.name);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.message);
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_EQ(file.path().filename(), c.name) << "only the source is there";
    }
  }
}

// What PIL makes of a picture: its format and size, or its complaint.
std::string picture_identity(const std::filesystem::path& path) {
  const std::string command = "/usr/bin/python3 -c 'import sys\nfrom PIL import Image\nimage = Image.open(sys.argv[1])\n"
                              "print(image.format, *image.size)' '" + path.string() + "' 2>&1";
  return testing_files::command_output(command);
}

// The picture of the first page Office keeps for previews shows what the
// page showed; the copy keeps a blank one of the same format, and still
// opens.
TEST(CleanFileDocuments, ThePreviewPictureIsBlank) {
  struct Case {
    std::string fixture;
    std::string thumbnail;
    std::string identity;  // PIL's reading of the copy's picture
  };
  const std::vector<Case> cases = {
      {"docx/parts.docx", "docProps/thumbnail.jpeg", "JPEG 1 1\n"},
      {"docx/parts.docx", "docProps/thumbnail.emf", "WMF 1 1\n"},
      {"xlsx/people.xlsx", "docProps/thumbnail.png", "PNG 1 1\n"},
      {"xlsx/people.xlsx", "docProps/thumbnail.wmf", "WMF 1 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.thumbnail);
    TempDir dir;
    std::vector<std::pair<std::string, std::string>> items;
    for (auto& entry : testing_documents::package_entries(read_bytes(fixture(c.fixture)))) {
      items.emplace_back(entry.header.name, std::move(entry.content));
    }
    // The page as a picture: whatever it showed (here only bytes that say so),
    // in place of the fixture's own.
    const std::string page_picture = "a picture of the first page, showing ann@example.com";
    std::erase_if(items, [&c](const auto& item) { return item.first == c.thumbnail; });
    items.emplace_back(c.thumbnail, page_picture);
    const auto name = std::filesystem::path(c.fixture).filename();
    write_bytes(dir / name, package(items));
    auto result = clean(dir / name);
    ASSERT_TRUE(result.ok()) << result.error();
    const std::string copy_picture =
        entry_content(testing_documents::package_entries(read_bytes(result->output_path)), c.thumbnail);
    EXPECT_NE(copy_picture, page_picture);
    write_bytes(dir / "picture", copy_picture);
    EXPECT_EQ(picture_identity(dir / "picture"), c.identity);
    EXPECT_FALSE(read_back(result->output_path).is_null());
  }
}

// Documents embedded in the document (the workbook behind a chart, an
// inserted object) are cleaned with it, one placeholder for one value
// throughout; nested deeper than two, or not a package at all, the clean
// says so and writes nothing.
TEST(CleanFileDocuments, EmbeddedDocumentsAreCleanedWithTheDocument) {
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  auto word = [&](const std::string& text, std::vector<std::pair<std::string, std::string>> more = {}) {
    more.insert(more.begin(), {"word/document.xml", "<w:document " + w + "><w:body><w:p><w:r><w:t>" + text +
                                                        "</w:t></w:r></w:p></w:body></w:document>"});
    return package(more);
  };
  const std::string workbook = package({{"xl/sharedStrings.xml", "<sst><si><t>ann@example.com</t></si></sst>"}});
  struct Case {
    std::string name;
    std::string document;
    std::string error;  // empty: cleaned
  };
  const std::vector<Case> cases = {
      {"chart.docx", word("write to ann@example.com", {{"word/embeddings/Microsoft_Excel_Worksheet.xlsx", workbook}}),
       ""},
      {"two deep.docx",
       word("plain", {{"word/embeddings/inner.docx", word("plain", {{"word/embeddings/data.XLSX", workbook}})}}), ""},
      {"three deep.docx",
       word("plain", {{"word/embeddings/a.docx",
                       word("plain", {{"word/embeddings/b.docx",
                                       word("plain", {{"word/embeddings/c.xlsx", workbook}})}})}}),
       "couldn't parse DOCX: the embedded word/embeddings/a.docx: the embedded word/embeddings/b.docx: the embedded "
       "word/embeddings/c.xlsx: documents are embedded too deep"},
      {"broken.docx", word("plain", {{"word/embeddings/data.xlsx", "not a package"}}),
       "couldn't parse DOCX: the embedded word/embeddings/data.xlsx: Not a zip archive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_bytes(dir / c.name, c.document);
    auto result = clean(dir / c.name);
    if (!c.error.empty()) {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.error(), c.error);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only the source is there";
      continue;
    }
    ASSERT_TRUE(result.ok()) << result.error();
    // Every package inside the copy, unpacked in turn: the address is nowhere.
    std::vector<std::string> packages{read_bytes(result->output_path)};
    std::size_t unpacked = 0;
    while (!packages.empty()) {
      const auto entries = testing_documents::package_entries(packages.back());
      packages.pop_back();
      ++unpacked;
      for (const auto& entry : entries) {
        EXPECT_EQ(entry.content.find("ann@example.com"), std::string::npos) << entry.header.name;
        if (entry.content.starts_with("PK")) packages.push_back(entry.content);
      }
    }
    EXPECT_EQ(unpacked, c.name == "chart.docx" ? 2u : 3u);
  }
  // One value, one placeholder, in the document and the workbook behind it.
  TempDir dir;
  write_bytes(dir / "chart.docx", cases[0].document);
  auto result = clean(dir / "chart.docx");
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->findings_count, 2u);
  const auto entries = testing_documents::package_entries(read_bytes(result->output_path));
  EXPECT_NE(entry_content(entries, "word/document.xml").find("[Masked_Email_1]"), std::string::npos);
  const auto inner =
      testing_documents::package_entries(entry_content(entries, "word/embeddings/Microsoft_Excel_Worksheet.xlsx"));
  EXPECT_NE(entry_content(inner, "xl/sharedStrings.xml").find("[Masked_Email_1]"), std::string::npos);
}

// What olefile makes of a compound file: the names of its streams, or its complaint.
std::string ole_streams(const std::filesystem::path& path) {
  const std::string command = "/usr/bin/python3 -c 'import sys, olefile\nwith olefile.OleFileIO(sys.argv[1]) as ole:\n"
                              "    print(ole.listdir(streams=True, storages=False))' '" + path.string() + "' 2>&1";
  return testing_files::command_output(command);
}

std::string utf16(std::string_view ascii) {
  std::string out;
  for (const char c : ascii) out += {c, '\0'};
  return out;
}

// Objects no rewriter knows (a file attached as an icon, an Excel 97-2003
// workbook, a file of any other kind) are emptied when anything is found in
// them and kept byte for byte when nothing is; the check reads them too.
TEST(CleanFileDocuments, EmbeddedObjectsHoldingValuesAreEmptied) {
  using testing_files::compound_file;
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  // An attached text file, as an OLE "Package" object's native data keeps it.
  const std::string attached = compound_file(std::string("\x40\0\0\0\x02\0", 6) + "keys.txt" + '\0' + "C:\\keys.txt" +
                                                 '\0' + "login ann@example.com\r\npassword hunter2\r\n",
                                             "\x01Ole10Native");
  const std::string wide = compound_file(utf16("contact: carol@example.net"), "Contents");
  // A digest and a version string are no values of anyone's.
  const std::string quiet = compound_file("sha1 da39a3ee5e6b4b0d3255bfef95601890afd80709 version 4.2.1", "Contents");
  const std::vector<std::pair<std::string, std::string>> objects = {
      {"word/embeddings/oleObject1.bin", attached},
      {"word/embeddings/oleObject2.bin", wide},
      {"word/embeddings/Microsoft_Excel_97-2003_Worksheet.xls", read_bytes(fixture("mixed.xls"))},
      {"word/embeddings/notes.txt", "write to dave@example.org"},
      // A presentation: its XML text, a value split over two runs.
      {"word/embeddings/Microsoft_PowerPoint_Presentation.pptx",
       package({{"ppt/slides/slide1.xml", "<sld><p><r><t>eve@</t></r><r><t>example.net</t></r></p></sld>"}})},
      {"word/embeddings/oleObject3.bin", quiet},
  };
  std::vector<std::pair<std::string, std::string>> parts = {
      {"word/document.xml", "<w:document " + w + "><w:body><w:p><w:r><w:t>plain</w:t></w:r></w:p></w:body></w:document>"}};
  parts.insert(parts.end(), objects.begin(), objects.end());
  const std::string source = package(parts);

  auto leaks = find_package_leaks(source, 50, {});
  ASSERT_TRUE(leaks.ok()) << leaks.error();
  std::vector<std::string> leaking;
  for (const auto& leak : *leaks) leaking.push_back(leak.place);
  EXPECT_EQ(leaking, (std::vector<std::string>{"word/embeddings/oleObject1.bin", "word/embeddings/oleObject2.bin",
                                               "word/embeddings/Microsoft_Excel_97-2003_Worksheet.xls",
                                               "word/embeddings/notes.txt",
                                               "word/embeddings/Microsoft_PowerPoint_Presentation.pptx"}));

  TempDir dir;
  write_bytes(dir / "attached.docx", source);
  auto result = clean(dir / "attached.docx");
  ASSERT_TRUE(result.ok()) << result.error();
  ASSERT_EQ(result->places.size(), 1u);
  EXPECT_EQ(result->places[0].place, "embedded object");
  EXPECT_GE(result->places[0].count, 6u);  // the workbook holds two addresses
  EXPECT_EQ(result->findings_count, result->places[0].count);

  const auto entries = testing_documents::package_entries(read_bytes(result->output_path));
  for (const auto& [name, content] : objects) {
    SCOPED_TRACE(name);
    const std::string copy = entry_content(entries, name);
    if (content == quiet) {
      EXPECT_EQ(copy, content);
      continue;
    }
    EXPECT_NE(copy, content);
    if (!content.starts_with("\xD0\xCF\x11\xE0")) {
      EXPECT_EQ(copy, "");
      continue;
    }
    write_bytes(dir / "object", copy);
    EXPECT_EQ(ole_streams(dir / "object"), "[]\n");
  }
  EXPECT_FALSE(read_back(result->output_path).is_null());
}

TEST(CleanFileDocuments, ResultSaysWhereTheFindingsWere) {
  TempDir dir;
  write_bytes(dir / "parts.docx", read_bytes(fixture("docx/parts.docx")));
  auto result = clean(dir / "parts.docx");
  ASSERT_TRUE(result.ok()) << result.error();
  const Json json = to_json(*result);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"outputPath", "findingsCount", "leakScore", "formatPreserved", "places"}));
  EXPECT_EQ(json["places"][0], Json::parse(R"({"place": "body", "count": 9})"));
  std::uint64_t total = 0;
  for (const auto& place : json["places"]) total += place["count"].get<std::uint64_t>();
  EXPECT_EQ(total, result->findings_count);
}

}  // namespace
}  // namespace quillet
