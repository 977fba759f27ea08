#include "app/document_clean/clean_xlsx.hpp"

#include <gtest/gtest.h>

#include <set>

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
  return clean_xlsx(path, SENSITIVITY, core::RedactionMode::Mask, {});
}

// The fixtures (scripts/make-document-fixtures.py): a shared string
// "ann@example.com" shown in A1 and A2, a number, a formula with a cached
// text result, "Tom's list", "dee@example.org&eve@example.net", a mailto
// hyperlink, inline strings on a second sheet, a part in a subfolder of the
// worksheets, and in the XLSM a macro project.
class CleanXlsx : public testing::TestWithParam<std::string> {};

TEST_P(CleanXlsx, CleansCellTextAndCopiesEverythingElse) {
  TempDir dir;
  const auto source = fixture("xlsx/" + GetParam());
  auto cleaned = clean(source);
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  // ann once (shared), dee and eve, gus inline, hal in the subfolder part.
  EXPECT_EQ(cleaned->findings_count, 5u);
  EXPECT_LT(cleaned->leak_score, 100);

  const auto before = package_entries(read_bytes(source));
  const auto after = package_entries(cleaned->bytes);
  ASSERT_EQ(after.size(), before.size());
  const std::set<std::string> rewritten = {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml",
                                           "xl/worksheets/sheet2.xml", "xl/worksheets/extra/notes.xml"};
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto& name = before[i].header.name;
    SCOPED_TRACE(name);
    EXPECT_EQ(after[i].header.name, name);
    EXPECT_EQ(after[i].header.compression_method, before[i].header.compression_method);
    EXPECT_EQ(after[i].header.unix_mode, before[i].header.unix_mode.value_or(0644));
    if (!rewritten.contains(name)) {
      EXPECT_EQ(after[i].content, before[i].content);
    }
  }

  const std::string strings = entry_content(after, "xl/sharedStrings.xml");
  EXPECT_TRUE(strings.starts_with("\xEF\xBB\xBF<?xml")) << strings;
  EXPECT_NE(strings.find("count=\"5\" uniqueCount=\"4\"><si><t>[Masked_Email_1]</t></si><si><t>Tom&apos;s list</t>"
                         "</si><si><t>[Masked_Email_1]&amp;[Masked_Email_1]</t></si>"),
            std::string::npos)
      << strings;
  const std::string sheet = entry_content(after, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<f>A1&amp;\" &lt;cat@example.com&gt;\"</f><v>ann@example.com &lt;cat@example.com&gt;</v>"),
            std::string::npos)
      << sheet;
  EXPECT_NE(entry_content(after, "xl/worksheets/extra/notes.xml").find("<t>[Masked_Email_1]</t>"), std::string::npos);
  EXPECT_NE(entry_content(after, "xl/worksheets/_rels/sheet1.xml.rels").find("mailto:fay@example.com"),
            std::string::npos);

  const auto copy = dir / ("clean-" + GetParam());
  write_bytes(copy, cleaned->bytes);
  const Json cells = read_back(copy);
  const Json expected = Json::parse(R"({"cells": [
    ["People", "A1", "[Masked_Email_1]"], ["People", "B1", 5551234567],
    ["People", "C1", "=A1&\" <cat@example.com>\""], ["People", "A2", "[Masked_Email_1]"],
    ["People", "A3", "Tom's list"], ["People", "A4", "[Masked_Email_1]&[Masked_Email_1]"],
    ["People", "A5", "contact"], ["Inline", "A1", "[Masked_Email_1]"], ["Inline", "B1", "Line one\nLine two"]]})");
  EXPECT_EQ(cells, expected);
}

INSTANTIATE_TEST_SUITE_P(Workbooks, CleanXlsx, testing::Values("people.xlsx", "macros.xlsm"));

TEST(CleanXlsxMacros, MacroProjectComesOutByteIdentical) {
  const auto source = fixture("xlsx/macros.xlsm");
  auto cleaned = clean(source);
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  const std::string project = entry_content(package_entries(read_bytes(source)), "xl/vbaProject.bin");
  ASSERT_EQ(project.size(), 2048u);
  EXPECT_EQ(entry_content(package_entries(cleaned->bytes), "xl/vbaProject.bin"), project);
}

std::string package(const std::vector<std::pair<std::string, std::string>>& items) {
  auto writer = ZipWriter::create();
  for (const auto& [name, content] : items) EXPECT_TRUE(writer->add(name, content, {}).ok());
  auto bytes = writer->finish();
  return bytes.ok() ? *bytes : std::string();
}

TEST(CleanXlsxInput, WhichEntriesAreRewritten) {
  struct Case {
    std::string name;
    bool rewritten;
  };
  const std::vector<Case> cases = {
      {"xl/sharedStrings.xml", true},          {"xl/worksheets/sheet1.xml", true},
      {"xl/worksheets/deep/er/sheet.xml", true}, {"xl/worksheets/_rels/sheet1.xml.rels", false},
      {"xl/Worksheets/sheet1.xml", false},     {"xl/worksheets/sheet1.XML", false},
      {"xl/comments1.xml", false},             {"xl/sharedStrings.xml.bak", false},
  };
  TempDir dir;
  const std::string part = "<x><t>Tom's</t></x>";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / "book.xlsx";
    write_bytes(path, package({{c.name, part}}));
    auto cleaned = clean(path);
    ASSERT_TRUE(cleaned.ok()) << cleaned.error();
    EXPECT_EQ(entry_content(package_entries(cleaned->bytes), c.name),
              c.rewritten ? "<x><t>Tom&apos;s</t></x>" : part);
  }
}

TEST(CleanXlsxInput, FailuresNameTheirStage) {
  TempDir dir;
  struct Case {
    std::string what;
    std::string bytes;  // empty: no file at all
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing file", "", "couldn't read spreadsheet: No such file or directory (os error 2)"},
      {"not a ZIP archive", "PK but not really", "couldn't open spreadsheet: Not a zip archive"},
      {"malformed worksheet", package({{"xl/worksheets/sheet1.xml", "<a><t>x</a>"}}),
       "couldn't parse spreadsheet XML: mismatched tag at line 1, column 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir / (c.what + ".xlsx");
    if (!c.bytes.empty()) write_bytes(path, c.bytes);
    auto cleaned = clean(path);
    ASSERT_FALSE(cleaned.ok());
    EXPECT_EQ(cleaned.error(), c.message);
  }
}

}  // namespace
}  // namespace quillet
