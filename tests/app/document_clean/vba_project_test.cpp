// Macro projects: the VBA scheme's decompression, the module list, and a
// copy of a document whose macros hold a value.
#include <gtest/gtest.h>

#include "app/document_clean/vba_project.hpp"
#include "app/file_clean/clean_file.hpp"
#include "app/package/zip_writer.hpp"
#include "tests/app/document_clean/document_test_support.hpp"
#include "tests/support/biff_builder.hpp"
#include "tests/support/compound_file_builder.hpp"
#include "tests/support/test_files.hpp"
#include "tests/support/vba_project_builder.hpp"

namespace quillet {
namespace {

using testing_files::Data;
using testing_files::literal_container;

// A chunk header holds the chunk's size minus 3 in its low 12 bits: 0xB005 means 8 bytes. The flag
// byte 0x08 marks the fourth item as a copy, whose token 0x2003 gives offset 2 + 1 = 3 and length
// 3 + 3 = 6. The literal is split before abc because the hex escape would otherwise take those
// letters as digits.
TEST(VbaProject, DecompressesLiteralsCopiesAndRawChunks) {
  // "abc", then a copy of 6 bytes from 3 back.
  EXPECT_EQ(decompress_vba(std::string("\x01\x05\xB0\x08" "abc\x03\x20", 9)).value(), "abcabcabc");
  // A chunk unpacks to at most 4,096 bytes, so 5,000 need a second one and show that the output
  // runs on across the border.
  const std::string text(5000, 'x');
  EXPECT_EQ(decompress_vba(literal_container(text)).value(), text);
  // A chunk kept raw: 4,096 bytes as they are.
  const std::string raw(4096, 'r');
  // The top bit of 0x3FFF is clear, which marks the chunk as raw. Its low 12 bits give 4,095 + 3 =
  // 4,098 bytes: the header and the 4,096 after it.
  EXPECT_EQ(decompress_vba("\x01" + Data().u16(0x3FFF).bytes + raw).value(), raw);

  struct Damaged {
    std::string what;
    std::string container;
  };
  // The second container has 7 in the header's signature bits in place of 3. The third begins with
  // a copy from 3 back when nothing has been unpacked yet, and the last holds one of the two bytes
  // a copy token needs.
  const std::vector<Damaged> damaged = {
      {"no signature byte", "\x02\x05\xB0\x08"},
      {"a chunk's signature", std::string("\x01\x05\x70\x08" "abc\x03\x20", 9)},
      {"a copy before the chunk's start", std::string("\x01\x03\xB0\x01\x03\x20", 6)},
      {"a copy cut short", std::string("\x01\x04\xB0\x08" "abc\x03", 8)},
  };
  for (const auto& c : damaged) EXPECT_FALSE(decompress_vba(c.container).ok()) << c.what;
  // Cut anywhere, a container reads without fault.
  const std::string whole = literal_container("Sub Main()\r\nEnd Sub\r\n");
  // The loop begins with an empty container. Results are dropped, since the test asks only that
  // each call returns, whatever it makes of the cut.
  for (std::size_t size = 0; size < whole.size(); ++size) (void)decompress_vba(whole.substr(0, size));
}

// The two sizes are equal by default, so that the source is where the project says it is. A test
// sets them apart to state an offset that its stream does not reach.
std::string project(const std::string& source, std::size_t cache = 4096, std::size_t declared_cache = 4096) {
  return testing_files::vba_project(source, cache, declared_cache);
}

// The password is the one value reported in this connection string, so a document with this macro
// counts 1 finding.
const std::string SECRET_MACRO =
    "Sub Connect()\r\n  conn = \"Provider=SQLOLEDB;Server=db;User ID=sa;Password=Sup3rS3cret!\"\r\nEnd Sub\r\n";

// Six bytes unpack to 4,096: every container stops at its budget, and all
// of one project's containers share one.
TEST(VbaProject, DecompressionStopsAtItsBudget) {
  // Two chunks give 2 * 4,096 = 8,192 bytes. The 300 of the next call would give 1,228,800, more
  // than its budget of 1,048,576, so it fails with the error kept for that.
  EXPECT_EQ(decompress_vba(testing_files::bomb_container(2)).value(), std::string(8192, 'a'));
  const auto refused = decompress_vba(testing_files::bomb_container(300), std::size_t{1} << 20);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), VBA_TOO_LARGE);

  // Modules that each stay within the budget but together pass it.
  std::string dir = testing_files::dir_start();
  std::vector<std::pair<std::string, std::string>> streams;
  // Each module gets an entry in dir and a stream of the same name. Twenty times 2,000 * 4,096 =
  // 8,192,000 bytes make 163,840,000, so the budget has to be carried from one container to the
  // next.
  for (int i = 0; i < 20; ++i) {
    const std::string name = "Module" + std::to_string(i);
    dir += testing_files::dir_module(name, 0);
    streams.emplace_back(name, testing_files::bomb_container(2000));  // 8 MiB each
  }
  // The dir stream can be packed only now, after the loop has added its last module; it is put
  // first in the list.
  streams.insert(streams.begin(), {"dir", literal_container(dir + testing_files::dir_end())});
  const auto together = vba_project_texts(testing_files::compound_file_of(streams));
  ASSERT_FALSE(together.ok());
  EXPECT_EQ(together.error(), VBA_TOO_LARGE);
}

TEST(VbaProject, ReadsEveryModulesSource) {
  auto sources = vba_module_sources(project(SECRET_MACRO));
  ASSERT_TRUE(sources.ok()) << sources.error();
  // One module gives one source, without the cache. A bad offset or a file of another kind is an
  // error and not an empty list, so a caller can tell unread macros from a project that has none.
  EXPECT_EQ(*sources, std::vector<std::string>{SECRET_MACRO});
  EXPECT_FALSE(vba_module_sources(project(SECRET_MACRO, 4096, 1u << 20)).ok()) << "the source's offset is past its stream";
  EXPECT_FALSE(vba_module_sources("not a compound file").ok());
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// A package of these entries, in this order.
std::string package_of(const Entries& entries) {
  auto writer = ZipWriter::create();
  // A failed add is reported under the entry's name and the loop goes on, so one run shows all the
  // entries that failed.
  for (const auto& [name, content] : entries) EXPECT_TRUE(writer->add(name, content, {}).ok()) << name;
  return writer->finish().value();
}

// A macro-enabled workbook as Excel writes one: the project, its
// signature (referred to by the project only), their content types and the
// workbook's relationship to the project.
std::string macro_workbook(const std::string& macros) {
  // Three of these eight entries belong to the macros. The signature is reached only through the
  // project's own relationships, so these must be followed before the project is dropped. Its
  // Override has a separate end tag while the others close themselves, so both forms must be
  // removed whole.
  return package_of({
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\"/>"
       "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
       "<Override PartName=\"/xl/vbaProject.bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
       "<Override PartName=\"/xl/vbaProjectSignature.bin\" "
       "ContentType=\"application/vnd.ms-office.vbaProjectSignature\"></Override></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
       "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId2\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
       "Target=\"vbaProject.bin\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
       "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>kept</t></is></c></row></sheetData></worksheet>"},
      {"xl/vbaProject.bin", macros},
      {"xl/_rels/vbaProject.bin.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProjectSignature\" "
       "Target=\"vbaProjectSignature.bin\"/></Relationships>"},
      {"xl/vbaProjectSignature.bin", "signature"},
  });
}

// Macros whose source holds a password are left out of the copy, with
// everything that refers to them; the workbook keeps its data and opens.
// Macros that hold no such value come out byte for byte.
TEST(VbaProject, MacrosThatHoldAValueAreLeftOutOfTheCopy) {
  testing_files::TempDir dir;
  testing_files::write_bytes(dir / "book.xlsm", macro_workbook(project(SECRET_MACRO)));
  auto cleaned = clean_file(dir / "book.xlsm", 50, core::RedactionMode::Mask, {}, available_cleaners());
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  EXPECT_EQ(cleaned->findings_count, 1u);
  // The count is asserted first because places[0] below needs an element to read.
  ASSERT_EQ(cleaned->places.size(), 1u);
  EXPECT_EQ(cleaned->places[0].place, "macros");

  // Read back by Python's zipfile and openpyxl, which follow the content
  // types and relationships.
  const std::string read = testing_files::command_output(
      "/usr/bin/python3 -c \"import sys, zipfile, openpyxl\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(sorted(z.namelist()))\n"
      "print(z.read('[Content_Types].xml').decode().count('vbaProject'))\n"
      "print(z.read('xl/_rels/workbook.xml.rels').decode().count('Relationship Id'))\n"
      "print(openpyxl.load_workbook(sys.argv[1], keep_vba=True)['Data']['A1'].value)\" '" +
      cleaned->output_path.string() + "'");
  // Five of the eight entries are left. The content types held vbaProject 4 times and now 0 times,
  // and the workbook keeps 1 of its 2 relationships, the one to the sheet.
  EXPECT_EQ(read,
            "['[Content_Types].xml', '_rels/.rels', 'xl/_rels/workbook.xml.rels', 'xl/workbook.xml', "
            "'xl/worksheets/sheet1.xml']\n0\n1\nkept\n");

  // Word keeps the macros' data beside the project, referred to by it only
  // (.docm is not among the formats cleaned; the same package named .docx is).
  const std::string document = package_of({
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Override PartName=\"/word/document.xml\" "
       "ContentType=\"application/vnd.ms-word.document.macroEnabled.main+xml\"/>"
       "<Override PartName=\"/word/vbaData.xml\" ContentType=\"application/vnd.ms-word.vbaData+xml\"/></Types>"},
      {"word/document.xml",
       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r>"
       "<w:t>kept</w:t></w:r></w:p></w:body></w:document>"},
      {"word/_rels/document.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId9\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
       "Target=\"vbaProject.bin\"/></Relationships>"},
      {"word/vbaProject.bin", project(SECRET_MACRO)},
      {"word/_rels/vbaProject.bin.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.microsoft.com/office/2006/relationships/wordVbaData\" "
       "Target=\"vbaData.xml\"/></Relationships>"},
      {"word/vbaData.xml", "<wne:vbaSuppData xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"/>"},
  });
  testing_files::write_bytes(dir / "letter.docx", document);
  auto letter = clean_file(dir / "letter.docx", 50, core::RedactionMode::Mask, {}, available_cleaners());
  ASSERT_TRUE(letter.ok()) << letter.error();
  // The count runs over all the entries left, so a leftover content type or relationship would
  // show. The document's relationships part stays, though its only relationship is gone.
  EXPECT_EQ(testing_files::command_output(
                "/usr/bin/python3 -c \"import sys, zipfile\n"
                "z = zipfile.ZipFile(sys.argv[1])\n"
                "print(sorted(z.namelist()))\n"
                "print(sum(z.read(n).decode().count('vba') for n in z.namelist()))\" '" +
                letter->output_path.string() + "'"),
            "['[Content_Types].xml', 'word/_rels/document.xml.rels', 'word/document.xml']\n0\n");

  const std::string plain = project("Sub Main()\r\n  MsgBox \"Hello\"\r\nEnd Sub\r\n");
  testing_files::write_bytes(dir / "plain.xlsm", macro_workbook(plain));
  auto kept = clean_file(dir / "plain.xlsm", 50, core::RedactionMode::Mask, {}, available_cleaners());
  ASSERT_TRUE(kept.ok()) << kept.error();
  const auto entries = testing_documents::package_entries(testing_files::read_bytes(kept->output_path));
  // Project and signature are compared separately, as either could be lost alone. A signature fits
  // only the content it was made for, so the project may not change by a byte.
  EXPECT_EQ(testing_documents::entry_content(entries, "xl/vbaProject.bin"), plain);
  EXPECT_EQ(testing_documents::entry_content(entries, "xl/vbaProjectSignature.bin"), "signature");
}

}  // namespace
}  // namespace quillet
