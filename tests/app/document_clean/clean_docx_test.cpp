#include "app/document_clean/clean_docx.hpp"

#include <gtest/gtest.h>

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
TEST(CleanDocx, CleansBodyRunsAndLeavesEverythingElse) {
  TempDir dir;
  const auto source = fixture("docx/parts.docx");
  auto cleaned = clean(source);
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  // ann, dan, eve, fay, gil, ivy, hal.
  EXPECT_EQ(cleaned->findings_count, 7u);
  EXPECT_LT(cleaned->leak_score, 100);

  const auto copy = dir / "parts.clean.docx";
  write_bytes(copy, cleaned->bytes);
  const Json expected = Json::parse(R"({"body": [
      ["Write to [Masked_Email_1] today", true],
      ["bob.split", true], ["@example.org", false],
      ["[Masked_Email_1]", false], [" and ", false], ["[Masked_Email_1]", false],
      ["mail [Masked_Email_1]", false], ["[Masked_Email_1]", false],
      ["outer [Masked_Email_1]", false], ["inner [Masked_Email_1]", false],
      ["jon@example.com", false], ["lee@example.com", false],
      ["see above", false], ["Noted", false], ["Reviewed", false], ["Tom & Jerry's", false]],
    "header": ["Header hdr@example.com"], "footer": ["Footer ftr@example.com"]})");
  EXPECT_EQ(read_back(copy), expected);

  const auto before = package_entries(read_bytes(source));
  const auto after = package_entries(cleaned->bytes);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto& name = before[i].header.name;
    SCOPED_TRACE(name);
    EXPECT_EQ(after[i].header.name, name);
    EXPECT_EQ(after[i].header.compression_method, before[i].header.compression_method);
    if (name != "word/document.xml") {
      EXPECT_EQ(after[i].content, before[i].content);
    }
  }
  const std::string body = entry_content(after, "word/document.xml");
  for (const std::string kept : {"<w:delText>kim@example.com</w:delText>", "mailto:max@example.com",
                                 "Tom &amp; Jerry's"}) {
    EXPECT_NE(body.find(kept), std::string::npos) << kept;
  }
  // Footnotes, comments and the hyperlink's target are other parts, copied above.
  for (const auto& [part, kept] : std::vector<std::pair<std::string, std::string>>{
           {"word/footnotes.xml", "nia@example.com"},
           {"word/comments.xml", "oto@example.com"},
           {"word/_rels/document.xml.rels", "mailto:fay@example.com"},
           {"word/theme/theme1.xml", "<a:theme"}}) {
    EXPECT_NE(entry_content(after, part).find(kept), std::string::npos) << part;
  }
}

TEST(CleanDocx, DocumentWithoutFindingsKeepsItsBytes) {
  const auto source = fixture("docx/plain.docx");
  auto cleaned = clean(source);
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  EXPECT_EQ(cleaned->findings_count, 0u);
  EXPECT_EQ(cleaned->leak_score, 100);
  const auto before = package_entries(read_bytes(source));
  const auto after = package_entries(cleaned->bytes);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].content, before[i].content) << after[i].header.name;
}

std::string package(const std::vector<std::pair<std::string, std::string>>& items) {
  auto writer = ZipWriter::create();
  for (const auto& [name, content] : items) EXPECT_TRUE(writer->add(name, content, {}).ok());
  auto bytes = writer->finish();
  return bytes.ok() ? *bytes : std::string();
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
