// Excel 2.x, 3.0 and 4.0 worksheets, written record by record, read
// through the XLS route as a ".xls" file is.
#include "app/spreadsheet/biff_stream_reader.hpp"

#include <gtest/gtest.h>

#include "app/spreadsheet/number_formats.hpp"
#include "app/spreadsheet/sheet_range.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/spreadsheet/workbook.hpp"
#include "tests/support/biff_builder.hpp"

namespace quillet {
namespace {

using testing_files::Data;
using testing_files::early_worksheet;
using testing_files::record;

// The digit in a name is the first version that uses the record. BIFF4 shares the BIFF3 ids except
// for FORMULA, FORMAT and XF, and BIFF3 still writes FORMAT2. The high byte of an id follows the
// version: 0x0006, 0x0206 and 0x0406 are all FORMULA.
constexpr std::uint16_t INTEGER2 = 0x0002, NUMBER2 = 0x0003, LABEL2 = 0x0004, BOOLERR2 = 0x0005;
constexpr std::uint16_t FORMULA2 = 0x0006, STRING2 = 0x0007;
constexpr std::uint16_t NUMBER3 = 0x0203, LABEL3 = 0x0204, BOOLERR3 = 0x0205, RK3 = 0x027E;
constexpr std::uint16_t FORMULA3 = 0x0206, FORMULA4 = 0x0406, STRING3 = 0x0207, ARRAY3 = 0x0221;
constexpr std::uint16_t CODEPAGE = 0x0042, DATEMODE = 0x0022, FILEPASS = 0x002F;
constexpr std::uint16_t FORMAT2 = 0x001E, FORMAT4 = 0x041E, XF3 = 0x0243, XF4 = 0x0443;

// Cell records in the layout of BIFF `version`: BIFF2 cells carry three
// attribute bytes (format index `format`), later ones an XF index (`format`
// names the XF record then).
struct Sheet {
  // Must be 2, 3 or 4; it selects the record ids and field widths in each method below.
  int version;
  std::string body;

  // Builds only the opening fields of a cell record; the callers append the value.
  Data at(std::uint16_t row, std::uint16_t column, std::uint8_t format = 0) const {
    return version == 2 ? Data().cell2(row, column, format) : Data().cell(row, column, format);
  }
  Sheet& label(std::uint16_t row, std::uint16_t column, std::string_view raw) {
    Data data = at(row, column);
    // The length takes one byte in BIFF2 and two from BIFF3 on, so a BIFF2 label can hold at most
    // 255 bytes. STRING records follow the same rule.
    if (version == 2) {
      data.u8(static_cast<std::uint8_t>(raw.size()));
    } else {
      data.u16(static_cast<std::uint16_t>(raw.size()));
    }
    record(body, version == 2 ? LABEL2 : LABEL3, data.raw(raw));
    return *this;
  }
  Sheet& number(std::uint16_t row, std::uint16_t column, double value, std::uint8_t format = 0) {
    record(body, version == 2 ? NUMBER2 : NUMBER3, at(row, column, format).f64(value));
    return *this;
  }
  // An INTEGER record in BIFF2, an RK integer after it.
  Sheet& integer(std::uint16_t row, std::uint16_t column, std::uint16_t value) {
    if (version == 2) {
      record(body, INTEGER2, at(row, column).u16(value));
    } else {
      // The low two bits of an RK value are flags: 2 marks an integer and 1 a division by 100. The
      // number 7 is stored as (7 << 2) | 2 = 30.
      record(body, RK3, at(row, column).u32((std::uint32_t{value} << 2) | 2));
    }
    return *this;
  }
  Sheet& boolerr(std::uint16_t row, std::uint16_t column, std::uint8_t value, bool is_error) {
    record(body, version == 2 ? BOOLERR2 : BOOLERR3,
           at(row, column).u8(value).u8(is_error ? 1 : 0));
    return *this;
  }
  // A FORMULA record with its cached result (eight bytes) and the tokens
  // of =1.
  Sheet& formula(std::uint16_t row, std::uint16_t column, std::string_view result) {
    Data data = at(row, column).raw(result);
    // The token size of 3 counts the 0x1E byte and its two-byte operand. The flags and the size
    // are one byte each in BIFF2 and two bytes each later.
    if (version == 2) {
      data.u8(0).u8(3).u8(0x1E).u16(1);  // flags, size, an integer token
    } else {
      data.u16(0).u16(3).u8(0x1E).u16(1);
    }
    // FORMULA has a separate id in each of the three versions, unlike the other cell records here.
    record(body, version == 2 ? FORMULA2 : version == 3 ? FORMULA3 : FORMULA4, data);
    return *this;
  }
  // The record carries no row or column, so it belongs to the formula before it. Call it after a
  // formula() given TEXT_RESULT; only an array record may stand between them.
  Sheet& string_result(std::string_view raw) {
    Data data;
    if (version == 2) {
      data.u8(static_cast<std::uint8_t>(raw.size()));
    } else {
      data.u16(static_cast<std::uint16_t>(raw.size()));
    }
    record(body, version == 2 ? STRING2 : STRING3, data.raw(raw));
    return *this;
  }
  std::string file() const { return early_worksheet(version, body); }
};

// Both failures are returned as text, so a comparison that fails prints the reader's message
// instead of reading a missing value.
std::string text_of(std::string bytes) {
  auto workbook = open_workbook(std::move(bytes), WorkbookFormat::XLS);
  if (!workbook.ok()) return "error: " + workbook.error();
  auto text = workbook_text(**workbook);
  return text.ok() ? *text : "error: " + text.error();
}

// A cached result ending in FF FF is not a number. Its first byte then gives the kind (0 text, 1
// boolean, 2 error) and its third byte the value, such as 1 for true or 7 for #DIV/0!. The
// explicit length of 8 is needed because the literals contain zero bytes, where a C string would
// end.
const std::string TEXT_RESULT("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8);
const std::string TRUE_RESULT("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8);
const std::string DIV0_RESULT("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8);

TEST(BiffStreamReader, EveryCellKindInEachVersion) {
  for (const int version : {2, 3, 4}) {
    SCOPED_TRACE(version);
    Sheet sheet{version, {}};
    sheet.label(0, 0, "label").number(0, 1, 2.5).integer(0, 2, 7);
    sheet.formula(1, 0, TEXT_RESULT).string_result("from a formula");
    sheet.formula(1, 1, TRUE_RESULT)
        .formula(1, 2, DIV0_RESULT)
        .formula(1, 3, Data().f64(0.125).bytes);
    sheet.boolerr(2, 0, 0, false)
        .boolerr(2, 1, 0x2A, true)
        .boolerr(2, 3, 0x99, true);  // unknown code: empty
    // Every row is as wide as the used range, four columns here because row 1 reaches column 3.
    // Row 0 therefore ends in an empty field, and row 2 in two: column 2 was never written and
    // column 3 has the unknown code.
    std::string expected =
        "# Sheet1\n"
        "label\t2.5\t7\t\n"
        "from a formula\ttrue\t#DIV/0!\t0.125\n"
        "false\t#N/A\t\t\n";
    // BIFF2 has no RK record. The first value is -1234 with both flag bits set, which reads as
    // -1234 / 100 = -12.34; casting to unsigned first keeps the left shift well defined.
    if (version > 2) {
      // RK: an integer divided by 100, and the top bits of a double.
      record(sheet.body, RK3, sheet.at(3, 0).u32((static_cast<std::uint32_t>(-1234) << 2) | 3));
      // Both flag bits are clear, so these are the upper 32 bits of a double whose lower half is
      // zero: 0x3FF8000000000000 is 1.5.
      record(sheet.body, RK3, sheet.at(3, 1).u32(0x3FF80000));
      // A text result may follow the formula's array record.
      sheet.formula(3, 2, TEXT_RESULT);
      record(sheet.body, ARRAY3, Data().raw(std::string(12, '\0')));
      sheet.string_result("after an array");
      expected += "-12.34\t1.5\tafter an array\t\n";
    }
    // The extra newline is the blank line that closes a sheet's text.
    EXPECT_EQ(text_of(sheet.file()), expected + "\n");
  }
}

// Labels and formula text are bytes of the code page the CODEPAGE record
// names, wherever that record stands.
TEST(BiffStreamReader, TextInTheWorksheetsCodePage) {
  struct Case {
    const char* name;
    int version;
    std::uint16_t code_page;  // 0: no CODEPAGE record
    bool code_page_last;      // the record after the cells
    std::string raw;
    std::string expected;
  };
  // The expected strings are UTF-8. Byte E9 is "é" in 1252 but C3 A9 in UTF-8, and 80 is the euro
  // sign, E2 82 AC. In the 437 case the letter t also ends the hex escape before it.
  const Case cases[] = {
      {"no code page reads as 1252", 3, 0, false, "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"1251 in BIFF2", 2, 1251, false, "\xC4\xE0", "\xD0\x94\xD0\xB0"},
      {"1251 named after the cells", 4, 1251, true, "\xC4\xE0", "\xD0\x94\xD0\xB0"},
      {"DOS 437", 3, 437, false, "\x82t\x82", "\xC3\xA9t\xC3\xA9"},
      {"Apple Roman as Excel marks it", 2, 0x8000, false, "\x8E", "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sheet sheet{c.version, {}};
    if (c.code_page != 0 && !c.code_page_last)
      record(sheet.body, CODEPAGE, Data().u16(c.code_page));
    // The same bytes go in as a label and as a formula's text, so both must be decoded with the
    // same code page.
    sheet.label(0, 0, c.raw).formula(0, 1, TEXT_RESULT).string_result(c.raw);
    // Here the cells come before the record that explains their bytes, so text decoded on first
    // sight would come out in the wrong alphabet.
    if (c.code_page != 0 && c.code_page_last) record(sheet.body, CODEPAGE, Data().u16(c.code_page));
    EXPECT_EQ(text_of(sheet.file()), "# Sheet1\n" + c.expected + "\t" + c.expected + "\n\n");
  }
}

// Number formats are numbered in file order; BIFF2 cells name theirs,
// BIFF3/4 cells name an XF record that does.
TEST(BiffStreamReader, DatesByTheirNumberFormat) {
  for (const int version : {2, 3, 4}) {
    SCOPED_TRACE(version);
    Sheet sheet{version, {}};
    // A value of 1 makes date serials count from 1904 instead of 1900.
    record(sheet.body, DATEMODE, Data().u16(1));
    for (const std::string_view code : {"General", "yyyy-mm-dd", "[h]:mm"}) {
      Data format;
      // A BIFF4 FORMAT record has two more bytes ahead of the length and text of the code.
      if (version == 4) format.u16(0);
      record(sheet.body, version == 4 ? FORMAT4 : FORMAT2,
             format.u8(static_cast<std::uint8_t>(code.size())).raw(code));
    }
    if (version > 2) {
      for (const std::uint8_t format :
           {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {  // XF n uses format n
        record(sheet.body, version == 3 ? XF3 : XF4,
               Data().u8(0).u8(format).raw(std::string(10, '\0')));
      }
    }
    // The four cells hold the same 2.5 and differ only in format, so any difference in the result
    // comes from the format lookup. Because XF n points to format n, the same numbers serve BIFF2,
    // which has no XF step here.
    sheet.number(0, 0, 2.5, 0)
        .number(0, 1, 2.5, 1)
        .number(0, 2, 2.5, 2)
        .number(0, 3, 2.5, 9);  // 9: none
    auto workbook = open_workbook(sheet.file(), WorkbookFormat::XLS);
    ASSERT_TRUE(workbook.ok()) << workbook.error();
    auto range = (*workbook)->sheet_range(0);
    ASSERT_TRUE(range.ok()) << range.error();
    EXPECT_EQ(cell_at(*range, 0, 0), Cell(2.5));
    // The date is moved from the 1904 count to the 1900 one, so later code needs only one epoch.
    EXPECT_EQ(cell_at(*range, 0, 1), Cell(DateTimeSerial{2.5 + DAYS_1904_TO_1900}));
    EXPECT_EQ(cell_at(*range, 0, 2), Cell(DateTimeSerial{2.5}));  // a duration is no 1904 date
    EXPECT_EQ(cell_at(*range, 0, 3), Cell(2.5));
  }
}

TEST(BiffStreamReader, DamagedOrRefusedFilesFailInOwnWords) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  const std::string cells = Sheet{3, {}}.label(0, 0, "secret").file();
  std::string short_label;
  // The label claims 40 bytes but only 10 follow.
  record(short_label, LABEL3, Data().cell(0, 0).u16(40).raw("only a few"));
  std::string short_string = Sheet{4, {}}.formula(0, 0, TEXT_RESULT).body;
  record(short_string, STRING3, Data().u16(9).raw("abc"));
  std::string short_number;
  // A NUMBER value takes eight bytes; this record has four.
  record(short_number, NUMBER2, Data().cell2(0, 0).u32(0));
  // Only two cells are stored, but they sit in opposite corners, so the range they span has over
  // four billion cells. The refusal has to come from the extent, not from the number of records.
  std::string far_cells = Sheet{3, {}}.label(0, 0, "a").label(65535, 65535, "z").body;
  // The end record is a bare four-byte header. Cutting 4 bytes removes exactly that, while cutting
  // 6 also takes two bytes from the label before it. Document type 0x0100 is answered differently
  // by version: a bound workbook in BIFF4, a workspace in BIFF3.
  const Case cases[] = {
      {"a record runs past the end", cells.substr(0, cells.size() - 6),
       "damaged worksheet: a record runs past the end of the file"},
      {"no end record", cells.substr(0, cells.size() - 4),
       "damaged worksheet: the file ends before the worksheet's end record"},
      {"a label longer than its record", early_worksheet(3, short_label),
       "damaged worksheet: a cell record is too short"},
      {"a number cut short", early_worksheet(2, short_number),
       "damaged worksheet: a cell record is too short"},
      {"a formula's text cut short", early_worksheet(4, short_string),
       "damaged worksheet: a formula's text is cut short"},
      {"password-protected", early_worksheet(3, testing_files::biff_record(FILEPASS, "\1\2\3\4")),
       "the worksheet is password-protected"},
      {"a range past the budget", early_worksheet(3, far_cells),
       "the sheet's used range is too large (65536 rows by 65536 columns)"},
      {"a chart", early_worksheet(4, "", 0x0020),
       "this Excel 2.x-4.0 file is a chart, which holds no cells to read"},
      {"an Excel 4.0 workbook", early_worksheet(4, "", 0x0100),
       "Excel 4.0 workbooks that bind several sheets into one file can't be read; save it as .xlsx "
       "and clean "
       "that copy"},
      {"an Excel 3.0 workspace", early_worksheet(3, "", 0x0100),
       "an Excel workspace file lists other files and holds no cells; clean those files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto workbook = open_workbook(c.bytes, WorkbookFormat::XLS);
    ASSERT_FALSE(workbook.ok());
    EXPECT_EQ(workbook.error(), c.error);
  }
}

// Only a real BOF record at the start sends a file to this reader; the
// rest keep the compound file's answer.
TEST(BiffStreamReader, OnlyAWorksheetBofIsRecognised) {
  const std::string sheet = Sheet{3, {}}.label(0, 0, "x").file();
  std::string biff5_stream;
  record(biff5_stream, biff8::BOF, testing_files::bof5(biff8::WORKSHEET));
  record(biff5_stream, biff8::END, Data());
  // Each case breaks one part of the header. The text begins with the bytes of a BIFF2 BOF, 09 00
  // 04 00, but its type field would be the letters "ab". The last BOF claims 6 data bytes and has
  // 4. substr(10) drops the sheet's own BOF, a 4-byte header and 6 data bytes, so that the altered
  // one takes its place.
  const std::pair<const char*, std::string> cases[] = {
      {"text", std::string("\t\0\4\0 tab, then text", 19)},
      {"an unknown document type",
       std::string("\x09\x00\x04\x00\x02\x00\x11\x00", 8) + sheet.substr(10)},
      {"a BOF too short for a type", std::string("\x09\x02\x02\x00\x00\x00", 6) + sheet.substr(10)},
      {"a BOF longer than the file", std::string("\x09\x04\x06\x00\x00\x04\x10\x00", 8)},
      {"an Excel 5 stream without its container", biff5_stream},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(is_biff_stream(bytes));
    auto workbook = open_workbook(bytes, WorkbookFormat::XLS);
    ASSERT_FALSE(workbook.ok());
    EXPECT_EQ(workbook.error(), "not an OLE2 compound file");
  }
  // Shows that the untouched sheet is recognised, so the refusals above come from the altered
  // headers.
  EXPECT_TRUE(is_biff_stream(sheet));
}

}  // namespace
}  // namespace quillet
