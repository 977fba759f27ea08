#include "tests/support/param_names.hpp"
#include "app/document_clean/clean_xlsx.hpp"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST_P(CleanXlsx, CleansEveryPlaceThatHoldsText) {
  TempDir dir;
  const auto source = fixture("xlsx/" + GetParam());
  auto cleaned = clean(source);
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  EXPECT_LT(cleaned->leak_score, 100);
  std::uint64_t total = 0;
  for (const auto& place : cleaned->places) total += place.count;
  EXPECT_EQ(total, cleaned->findings_count);

  auto before = package_entries(read_bytes(source));
  const auto after = package_entries(cleaned->bytes);
  // The XLSM's project is no macro project its reader can follow (bytes
  // that only stand for one): it is left out, counted, not copied unread.
  const auto project = std::find_if(before.begin(), before.end(),
                                    [](const auto& entry) { return entry.header.name == "xl/vbaProject.bin"; });
  EXPECT_EQ(cleaned->unread_parts_left_out, project != before.end() ? 1u : 0u);
  if (project != before.end()) before.erase(project);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const auto& name = before[i].header.name;
    SCOPED_TRACE(name);
    EXPECT_EQ(after[i].header.name, name);
    EXPECT_EQ(after[i].header.compression_method, before[i].header.compression_method);
    EXPECT_EQ(after[i].header.unix_mode, before[i].header.unix_mode.value_or(0644));
    for (const std::string planted : {"ann@", "cat@", "dee@", "eve@", "fay@", "gus@", "hal@"}) {
      EXPECT_EQ(after[i].content.find(planted), std::string::npos) << planted;
    }
  }
  const std::string strings = entry_content(after, "xl/sharedStrings.xml");
  EXPECT_TRUE(strings.starts_with("\xEF\xBB\xBF<?xml")) << strings;
  // The formula held an address: the cell is now the text of its cleaned value.
  const std::string sheet = entry_content(after, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<c r=\"C1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">[Masked_Email_2] &lt;[Masked_Email_1]&gt;</t>"),
            std::string::npos)
      << sheet;

  const auto copy = dir / ("clean-" + GetParam());
  write_bytes(copy, cleaned->bytes);
  const Json cells = read_back(copy);
  const Json expected = Json::parse(R"({"cells": [
    ["People", "A1", "[Masked_Email_2]"], ["People", "B1", 5551234567],
    ["People", "C1", "[Masked_Email_2] <[Masked_Email_1]>"], ["People", "A2", "[Masked_Email_2]"],
    ["People", "A3", "Tom's list"], ["People", "A4", "[Masked_Email_3]&[Masked_Email_4]"],
    ["People", "A5", "contact"], ["Inline", "A1", "[Masked_Email_6]"], ["Inline", "B1", "Line one\nLine two"]]})");
  EXPECT_EQ(cells, expected);
}

INSTANTIATE_TEST_SUITE_P(Workbooks, CleanXlsx, testing::Values("people.xlsx", "macros.xlsm"),
                         [](const testing::TestParamInfo<std::string>& test) {
                           return quillet::testing_names::readable(test.index, test.param);
                         });

// A project the reader can't follow is not copied unread (a project it
// follows and finds nothing in comes out byte for byte: vba_project_test).
TEST(CleanXlsxMacros, AProjectTheReaderCannotFollowIsLeftOut) {
  const auto source = fixture("xlsx/macros.xlsm");
  auto cleaned = clean(source);
  ASSERT_TRUE(cleaned.ok()) << cleaned.error();
  ASSERT_EQ(entry_content(package_entries(read_bytes(source)), "xl/vbaProject.bin").size(), 2048u);
  EXPECT_EQ(entry_content(package_entries(cleaned->bytes), "xl/vbaProject.bin"), "<missing xl/vbaProject.bin>");
  EXPECT_EQ(cleaned->unread_parts_left_out, 1u);
}

std::string package(const std::vector<std::pair<std::string, std::string>>& items) {
  auto writer = ZipWriter::create();
  for (const auto& [name, content] : items) EXPECT_TRUE(writer->add(name, content, {}).ok());
  auto bytes = writer->finish();
  return bytes.ok() ? *bytes : std::string();
}

// Names compare byte for byte: an XML part under another name is copied as
// it is (the copy's check reads it), a part that no reader takes for XML
// is left out.
TEST(CleanXlsxInput, WhichEntriesAreRewritten) {
  struct Case {
    std::string name;
    bool rewritten;
    bool left_out = false;
  };
  const std::vector<Case> cases = {
      {"xl/sharedStrings.xml", true},          {"xl/worksheets/sheet1.xml", true},
      {"xl/worksheets/deep/er/sheet.xml", true}, {"xl/worksheets/_rels/sheet1.xml.rels", false},
      {"xl/Worksheets/sheet1.xml", false},     {"xl/worksheets/sheet1.XML", false, true},
      {"xl/comments1.xml", true},              {"xl/sharedStrings.xml.bak", false, true},
  };
  TempDir dir;
  const std::string part = "<x><t>ann@example.com</t></x>";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir / "book.xlsx";
    write_bytes(path, package({{c.name, part}}));
    auto cleaned = clean(path);
    ASSERT_TRUE(cleaned.ok()) << cleaned.error();
    EXPECT_EQ(entry_content(package_entries(cleaned->bytes), c.name),
              c.left_out ? "<missing " + c.name + ">" : c.rewritten ? "<x><t>[Masked_Email_1]</t></x>" : part);
    EXPECT_EQ(cleaned->unread_parts_left_out, c.left_out ? 1u : 0u);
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
