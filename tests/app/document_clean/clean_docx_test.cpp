#include "app/document_clean/clean_docx.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/document_clean/blank_thumbnail.hpp"
#include "app/package/zip_writer.hpp"
#include "tests/app/document_clean/document_test_support.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_documents::entry_content;
using testing_documents::package_entries;
using testing_documents::read_back;
using testing_files::fixture;
using testing_files::read_bytes;
using testing_files::TempDir;
using testing_files::write_bytes;

constexpr core::Sensitivity SENSITIVITY = 50;

core::Result<CleanedDocument> clean(const std::filesystem::path& path) {
  return clean_docx(path, SENSITIVITY, core::RedactionMode::Mask, {});
}

// parts.docx (scripts/make-document-fixtures.py) holds one address in each
// place a document can hold text; see the body read back below.
TEST(CleanDocx, CleansEveryPartThatHoldsText) {
  TempDir dir;
  const auto source = fixture("docx/parts.docx");
  auto cleaned = clean(source);
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  EXPECT_LT(cleaned->leak_score, 100);

  const auto copy = dir / "parts.clean.docx";
  write_bytes(copy, cleaned->bytes);
  // Runs are joined as a reader sees them: "bob.split" + "@example.org" is
  // one address, and so is "fay@example.comgil" where two links touch.
  const Json expected = Json::parse(R"({"body": [
      ["Write to [Masked_Email_1] today", true],
      ["[Masked_Email_2]", true], ["", false],
      ["[Masked_Email_3]", false], [" and ", false], ["[Masked_Email_4]", false],
      ["mail [Masked_Email_5]", false], ["@example.com", false],
      ["outer [Masked_Email_6]", false], ["inner [Masked_Email_7]", false],
      ["[Masked_Email_8]", false], ["[Masked_Email_9]", false],
      ["see above", false], ["Noted", false], ["Reviewed", false], ["Tom & Jerry's", false]],
    "header": ["Header [Masked_Email_13]"], "footer": ["Footer [Masked_Email_14]"]})");
  EXPECT_EQ(read_back(copy), expected);

  const auto before = package_entries(read_bytes(source));
  const auto after = package_entries(cleaned->bytes);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto& name = before[i].header.name;
    SCOPED_TRACE(name);
    EXPECT_EQ(after[i].header.name, name);
    EXPECT_EQ(after[i].header.compression_method, before[i].header.compression_method);
    for (const std::string planted : {"ann@", "dan@", "kim@", "max@", "nia@", "oto@", "fay@", "hdr@", "ftr@"}) {
      EXPECT_EQ(after[i].content.find(planted), std::string::npos) << planted;
    }
  }
  EXPECT_NE(entry_content(after, "word/_rels/document.xml.rels").find("mailto:[Masked_Email_"), std::string::npos);
  EXPECT_EQ(entry_content(after, "word/theme/theme1.xml"), entry_content(before, "word/theme/theme1.xml"));
  const std::vector<PlaceCount> places = {{"body", 9}, {"tracked change", 1}, {"field code", 1}, {"header", 1},
                                          {"footer", 1}, {"footnote", 1}, {"comment", 1}, {"link", 1}};
  std::uint64_t total = 0;
  for (const auto& place : cleaned->places) total += place.count;
  EXPECT_EQ(total, cleaned->findings_count);
  for (const auto& place : places) {
    SCOPED_TRACE(place.place);
    auto found = std::find_if(cleaned->places.begin(), cleaned->places.end(),
                              [&](const PlaceCount& p) { return p.place == place.place; });
    ASSERT_NE(found, cleaned->places.end());
    EXPECT_EQ(found->count, place.count);
  }
}

// Every part keeps its bytes but the picture of the first page, which may
// be older than the text and is blanked in every copy.
TEST(CleanDocx, DocumentWithoutFindingsKeepsItsBytes) {
  const auto source = fixture("docx/plain.docx");
  auto cleaned = clean(source);
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  EXPECT_EQ(cleaned->findings_count, 0u);
  EXPECT_EQ(cleaned->leak_score, 100);
  const auto before = package_entries(read_bytes(source));
  const auto after = package_entries(cleaned->bytes);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const std::string& name = after[i].header.name;
    if (name == "docProps/thumbnail.jpeg") {
      EXPECT_EQ(after[i].content, blank_thumbnail(name));
    } else {
      EXPECT_EQ(after[i].content, before[i].content) << name;
    }
  }
}

std::string package(const std::vector<std::pair<std::string, std::string>>& items) {
  auto writer = ZipWriter::create();
  for (const auto& [name, content] : items) EXPECT_TRUE(writer->add(name, content, {}).ok());
  auto bytes = writer->finish();
  return bytes.ok() ? *bytes : std::string();
}

// What python-docx reads as each paragraph's style, and each style's base.
std::string styles_read_back(const std::filesystem::path& path) {
  const std::string command =
      "/usr/bin/python3 -c 'import sys, docx\nd = docx.Document(sys.argv[1])\n"
      "print([(p.text, p.style.name, p.style.base_style.name if p.style.base_style else None) for p in d.paragraphs])'"
      " '" + path.string() + "' 2>&1";
  return testing_files::command_output(command);
}

// Some programs make a style's id from its name: a style named after a
// value is renamed, and every paragraph, style and list that uses it
// follows, so the copy keeps its formatting.
TEST(CleanDocx, StylesNamedAfterAValueAreRenamedWhereverTheyAreUsed) {
  const std::string w = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  const std::string style = [&] {
    std::string out = "<w:styles " + w + "><w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                      "<w:name w:val=\"Normal\"/></w:style>";
    out += "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"ann@example.com\">"
           "<w:name w:val=\"ann@example.com\"/><w:basedOn w:val=\"Normal\"/></w:style>";
    out += "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"Quote2\"><w:name w:val=\"Quote2\"/>"
           "<w:basedOn w:val=\"ann@example.com\"/></w:style></w:styles>";
    return out;
  }();
  const auto paragraph = [](const std::string& id, const std::string& text) {
    return "<w:p><w:pPr><w:pStyle w:val=\"" + id + "\"/></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
  };
  TempDir dir;
  write_bytes(dir / "styled.docx",
              package({{"[Content_Types].xml",
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"rels\" "
                        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Override "
                        "PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                        "wordprocessingml.document.main+xml\"/><Override PartName=\"/word/styles.xml\" ContentType="
                        "\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></Types>"},
                       {"_rels/.rels",
                        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
                       {"word/_rels/document.xml.rels",
                        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/styles\" Target=\"styles.xml\"/></Relationships>"},
                       {"word/document.xml", "<w:document " + w + "><w:body>" + paragraph("ann@example.com", "one") +
                                                 paragraph("Quote2", "two") + "</w:body></w:document>"},
                       {"word/styles.xml", style}}));
  auto cleaned = clean(dir / "styled.docx");
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  write_bytes(dir / "copy.docx", cleaned->bytes);
  EXPECT_EQ(styles_read_back(dir / "copy.docx"),
            "[('one', '[Masked_Email_1]', 'Normal'), ('two', 'Quote2', '[Masked_Email_1]')]\n");
  for (const auto& entry : package_entries(cleaned->bytes)) {
    EXPECT_EQ(entry.content.find("ann@"), std::string::npos) << entry.header.name;
  }
}

TEST(CleanDocx, FailuresNameTheirStage) {
  TempDir dir;
  struct Case {
    std::string what;
    std::string bytes;  // empty: no file at all
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing file", "", "couldn't read DOCX: No such file or directory (os error 2)"},
      {"not a ZIP archive", "plain text, not a package", "couldn't parse DOCX: Not a zip archive"},
      {"no main document", package({{"[Content_Types].xml", "<Types/>"}}),
       "couldn't parse DOCX: the package has no word/document.xml"},
      {"malformed main document", package({{"word/document.xml", "<document><body></document>"}}),
       "couldn't parse DOCX: mismatched tag at line 1, column 18"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / (c.what + ".docx");
    if (!c.bytes.empty()) write_bytes(path, c.bytes);
    auto cleaned = clean(path);
    ASSERT_FALSE(cleaned.ok());
    EXPECT_EQ(cleaned.error(), c.message);
  }
}

}  // namespace
}  // namespace quillet
