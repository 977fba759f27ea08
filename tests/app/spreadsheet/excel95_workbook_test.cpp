// Excel 5/95 workbooks, whose workbook is the compound file's "Book"
// stream, read as xlrd (an independent reader) reads them; and files in
// which no workbook can be found, which give an error, not an empty text.
#include <gtest/gtest.h>

#include <string>

#include "app/extract/extract.hpp"
#include "app/spreadsheet/biff8_records.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/spreadsheet/workbook.hpp"
#include "tests/support/biff_builder.hpp"
#include "tests/support/compound_file_builder.hpp"
#include "tests/support/test_files.hpp"

namespace quillet {
namespace {

using testing_files::Data;
using testing_files::record;

struct Sheet {
  std::string name;
  std::string body;  // its cell records
};

// A BIFF5 workbook stream of these sheets.
std::string biff5_book(const std::vector<Sheet>& sheets) {
  // The globals come first but must hold the position of each sheet, which isn't known until they
  // are complete. The positions are therefore written as zero and filled in while the sheets are
  // appended.
  std::string globals;
  record(globals, biff8::BOF, testing_files::bof5(biff8::GLOBALS));
  record(globals, 0x0042, Data().u16(1252));  // CODEPAGE
  // Each XF names number format 0, so the cells' numbers read as plain numbers and not as dates.
  for (int i = 0; i < 21; ++i) record(globals, biff8::XF, Data().u16(0).u16(0).raw(std::string(12, '\0')));
  std::vector<std::size_t> offsets;
  for (const Sheet& sheet : sheets) {
    // Taken before the record is added: the current size plus the 4-byte record header is where
    // the sheet position, the first field of the data, will start.
    offsets.push_back(globals.size() + 4);
    record(globals, biff8::BOUNDSHEET,
           Data().u32(0).u8(0).u8(0).u8(static_cast<std::uint8_t>(sheet.name.size())).raw(sheet.name));
  }
  record(globals, biff8::END, Data());
  std::string stream = globals;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    // The stream's size at this moment is where the next BOF will land, so this must run before
    // that record is appended. If the globals take 600 bytes, the first sheet's position is 600.
    testing_files::put32(stream, offsets[i], static_cast<std::uint32_t>(stream.size()));
    record(stream, biff8::BOF, testing_files::bof5(biff8::WORKSHEET));
    stream += sheets[i].body;
    record(stream, biff8::END, Data());
  }
  return stream;
}

// The text is written as raw bytes with a 16-bit length, so callers pass it in code page 1252, as
// in "caf\xE9".
std::string label(std::uint16_t row, std::uint16_t column, const std::string& text) {
  return testing_files::biff_record(biff8::LABEL,
                                    Data().cell(row, column).u16(static_cast<std::uint16_t>(text.size())).raw(text).bytes);
}
std::string number(std::uint16_t row, std::uint16_t column, double value) {
  return testing_files::biff_record(biff8::NUMBER, Data().cell(row, column).f64(value).bytes);
}

// The text xlrd reads, laid out as the workbook text is: "# name", then
// the rows of the used range, tab-separated, whole numbers without ".0".
std::string xlrd_text(const std::filesystem::path& path) {
  // The script passes through C++, the shell and Python. Four backslashes and an n become two in
  // the command, one inside the shell's double quotes, and a newline escape in Python; a single
  // "\n" is a real line end between statements. Python strings use single quotes because double
  // quotes enclose the script. rstrip drops trailing empty cells, which the rows compared here
  // don't have.
  return testing_files::command_output(
      "/usr/bin/python3 -c \"import sys, xlrd\n"
      "book = xlrd.open_workbook(sys.argv[1])\n"
      "out = ''\n"
      "def text(cell):\n"
      "    if cell.ctype == xlrd.XL_CELL_NUMBER:\n"
      "        return str(int(cell.value)) if cell.value.is_integer() else repr(cell.value)\n"
      "    return str(cell.value)\n"
      "for sheet in book.sheets():\n"
      "    out += '# ' + sheet.name + '\\\\n'\n"
      "    for row in range(sheet.nrows):\n"
      "        out += '\\\\t'.join(text(c) for c in sheet.row(row)).rstrip('\\\\t') + '\\\\n'\n"
      "    out += '\\\\n'\n"
      "sys.stdout.write(out)\" '" + path.string() + "' 2>&1");
}

TEST(Excel95Workbook, CellsAreReadAsXlrdReadsThem) {
  // A successful import prints nothing. Any output, including an error sent through 2>&1, means
  // xlrd can't be used and the test is skipped.
  if (testing_files::command_output("/usr/bin/python3 -c 'import xlrd' 2>&1") != "") {
    GTEST_SKIP() << "python3-xlrd is not installed (scripts/install-deps.sh test)";
  }
  const std::string stream = biff5_book({
      {"Staff", label(0, 0, "name") + label(0, 1, "mail") + label(0, 2, "hours") + label(1, 0, "Ilse Brandt") +
                    label(1, 1, "ilse.brandt@example.net") + number(1, 2, 37.5) + label(2, 0, "Tomas Lind") +
                    label(2, 1, "t.lind@example.com") + number(2, 2, 40)},
      {"Notes", label(0, 0, "caf\xE9 opens at") + number(0, 1, 8)},
  });
  testing_files::TempDir dir;
  const auto path = dir.path() / "staff.xls";
  testing_files::write_bytes(path, testing_files::compound_file(stream, "Book"));

  const std::string expected = xlrd_text(path);
  // An error from the script also arrives as text, so this confirms that xlrd really read the
  // sheet before its output is taken as the expected result.
  ASSERT_NE(expected.find("ilse.brandt@example.net"), std::string::npos) << expected;
  auto text = read_file_text(path);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text->text, expected);
}

TEST(Excel95Workbook, AFileWithoutAWorkbookIsAnErrorNotAnEmptyText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  // The first file is a valid container with an unrelated stream. The second has a Book stream
  // with complete globals but no sheet entries, so it fails later and with a different message.
  const Case cases[] = {
      {"no Workbook or Book stream", testing_files::compound_file(std::string(64, 'x'), "Other"),
       "couldn't open spreadsheet: couldn't find the workbook in this file (it has no Workbook or Book stream)"},
      {"a workbook without sheets", testing_files::compound_file(biff5_book({}), "Book"),
       "couldn't open spreadsheet: " + std::string(NO_WORKSHEET)},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each case has its own folder and both can use the same file
    // name.
    testing_files::TempDir dir;
    testing_files::write_bytes(dir.path() / "book.xls", c.bytes);
    auto text = read_file_text(dir.path() / "book.xls");
    // The streamed part is evaluated only when the assertion fails, which is when a text exists to
    // print.
    ASSERT_FALSE(text.ok()) << c.name << ": " << text->text;
    EXPECT_EQ(text.error(), c.error) << c.name;
  }
}

}  // namespace
}  // namespace quillet
