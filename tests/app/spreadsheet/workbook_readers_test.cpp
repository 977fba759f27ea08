// The readers' typed cells, beyond what the text layout shows.
#include "app/spreadsheet/workbook.hpp"

#include <gtest/gtest.h>

#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::fixture;
using testing_files::read_bytes;

// Returns null after a failed open, so each caller asserts the pointer before using it.
std::unique_ptr<Workbook> open_fixture(const std::string& name, WorkbookFormat format) {
  auto workbook = open_workbook(read_bytes(fixture(name)), format);
  EXPECT_TRUE(workbook.ok()) << name << ": " << workbook.error();
  return workbook.ok() ? std::move(workbook).value() : nullptr;
}

// Row and column count from zero on the sheet, as cell_at expects them.
struct Expected {
  std::uint32_t row, column;
  Cell value;
};

// Compares whole cells, kind as well as value: an integer 42 and a double 42.0 differ here though
// they give the same text. The ASSERT leaves only this helper; the calling test goes on.
void expect_cells(Workbook& workbook, std::size_t sheet, const std::vector<Expected>& cells) {
  auto range = workbook.sheet_range(sheet);
  ASSERT_TRUE(range.ok()) << range.error();
  for (const Expected& cell : cells) {
    EXPECT_EQ(cell_at(*range, cell.row, cell.column), cell.value) << "row " << cell.row << " column " << cell.column;
  }
}

// Hidden sheets must be listed and readable like the others, which is why Secret's text is
// checked. Position (12, 2) is a gap before the cell at column 3 and must read as empty.
TEST(WorkbookReaders, LegacyXls) {
  auto workbook = open_fixture("mixed.xls", WorkbookFormat::XLS);
  ASSERT_TRUE(workbook);
  EXPECT_EQ(workbook->sheet_names(), (std::vector<std::string>{"Data", "Secret", "Many"}));
  expect_cells(*workbook, 0,
               {{2, 1, std::string("Name")},
                {4, 2, std::int64_t{42}},
                {5, 2, 0.25},
                {8, 2, DateTimeSerial{45292.5}},
                {9, 2, true},
                {10, 2, CellError::DIV0},
                {11, 2, std::string("ab@example.org")},
                {12, 2, std::monostate{}},
                {12, 3, std::string("far")}});
  expect_cells(*workbook, 1, {{0, 1, std::string("hidden sheet text")}});
}

// A workbook that counts days from 1904 stores every date 1462 days lower;
// the reader moves them to the 1900 system, so a date reads the same either way.
TEST(WorkbookReaders, XlsDatesOfThe1904System) {
  std::string bytes = read_bytes(fixture("mixed.xls"));
  // The length is given because the string holds zero bytes; without it the string would end after
  // the first byte. The bytes are record type 0x22, data length 2 and the value 0, each in two
  // bytes, low byte first.
  const std::string date_mode("\x22\x00\x02\x00\x00\x00", 6);  // DATEMODE: 1900 system
  const auto at = bytes.find(date_mode);
  // The next line writes relative to this position, so the record has to be there.
  ASSERT_NE(at, std::string::npos);
  // Skips the four-byte record header and sets the low byte of the value to 1, the 1904 system.
  // The date cell then reads 45292.5 + 1462 = 46754.5, while the plain number 0.25 must stay as it
  // is.
  bytes[at + 4] = 1;
  auto workbook = open_workbook(std::move(bytes), WorkbookFormat::XLS);
  ASSERT_TRUE(workbook.ok()) << workbook.error();
  // The stored serial is still 45292.5: under 1904 counting it is a date four years later.
  expect_cells(**workbook, 0, {{8, 2, DateTimeSerial{45292.5 + 1462}}, {5, 2, 0.25}});
}

// The same cells as in the XLS test come back as other kinds: ODS numbers are doubles, so 42 is
// 42.0, and a date keeps its ISO text instead of becoming a serial.
TEST(WorkbookReaders, Ods) {
  auto workbook = open_fixture("mixed.ods", WorkbookFormat::ODS);
  ASSERT_TRUE(workbook);
  EXPECT_EQ(workbook->sheet_names(), (std::vector<std::string>{"Data", "Secret", "Many"}));
  expect_cells(*workbook, 0,
               {{4, 2, 42.0}, {8, 2, IsoDateTime{"2024-01-01T12:00:00"}}, {9, 2, true}, {10, 2, CellError::DIV0}});
}

TEST(WorkbookReaders, Xlsx) {
  auto workbook = open_fixture("people.xlsx", WorkbookFormat::XLSX);
  ASSERT_TRUE(workbook);
  EXPECT_EQ(workbook->sheet_names(), (std::vector<std::string>{"Sheet One", "Hidden"}));
  expect_cells(*workbook, 0,
               {{1, 0, std::string("bob@example.com")}, {1, 1, DateTimeSerial{45292.5}}, {1, 2, true}, {1, 3, 2.5}});
  expect_cells(*workbook, 1, {{1, 1, std::string("hidden text")}});
}

// Here a whole number comes back as an integer, as with XLS and unlike ODS, and a cell with a date
// format as a DateTimeSerial.
TEST(WorkbookReaders, Xlsb) {
  auto workbook = open_fixture("numbers.xlsb", WorkbookFormat::XLSB);
  ASSERT_TRUE(workbook);
  EXPECT_EQ(workbook->sheet_names(), (std::vector<std::string>{"Numbers", "Hidden"}));
  expect_cells(*workbook, 0,
               {{1, 1, std::string("shared carol@example.com")},
                {1, 2, std::int64_t{7}},
                {1, 3, DateTimeSerial{45292.5}},
                {2, 1, true},
                {2, 2, CellError::NA},
                {2, 3, std::string("formula text")}});
}

// Each reader refuses the others' files with its own message.
TEST(WorkbookReaders, WrongFormat) {
  struct Case {
    const char* fixture;
    WorkbookFormat format;
    const char* error;
  };
  // The message shows how far each reader got. An XLSX file is a zip archive, so the XLSB and ODS
  // readers get past the container and fail on the parts they look for inside it; the XLS reader
  // stops at the container itself.
  const Case cases[] = {
      {"people.xlsx", WorkbookFormat::XLS, "not an OLE2 compound file"},
      {"mixed.xls", WorkbookFormat::XLSX, "Not a zip archive"},
      {"people.xlsx", WorkbookFormat::XLSB, "not a binary workbook"},
      {"people.xlsx", WorkbookFormat::ODS, "no entry content.xml"},
  };
  for (const Case& c : cases) {
    auto workbook = open_workbook(read_bytes(fixture(c.fixture)), c.format);
    ASSERT_FALSE(workbook.ok()) << c.fixture;
    EXPECT_EQ(workbook.error(), c.error);
  }
}

}  // namespace
}  // namespace quillet
