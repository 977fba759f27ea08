// The BIFF8 records LibreOffice's own files don't exercise, in a
// workbook stream written record by record.
#include <gtest/gtest.h>

#include "app/spreadsheet/biff_values.hpp"
#include "app/spreadsheet/number_formats.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/spreadsheet/workbook.hpp"
#include "tests/support/biff_builder.hpp"
#include "tests/support/compound_file_builder.hpp"

namespace quillet {
namespace {

using testing_files::bof;
using testing_files::Data;
using testing_files::record;

// Writes the globals first and the two sheets after them. The globals must name each sheet's
// offset before it is known, so the offsets start as zero and are patched once the stream has
// grown to that point.
std::string workbook_stream() {
  std::string globals;
  record(globals, biff8::BOF, bof(biff8::GLOBALS));
  record(globals, biff8::DATEMODE, Data().u16(0));
  record(globals, biff8::FORMAT, Data().u16(164).u16(10).u8(0).raw("yyyy-mm-dd"));
  // Cells name an XF by its place in this order, and the XF names the number format: XF 0 is a
  // plain number, XF 1 uses the custom date format 164 and XF 2 the built-in date format 14.
  // Reordering them changes which cells below are read as dates.
  for (const std::uint16_t format : {std::uint16_t{0}, std::uint16_t{164}, std::uint16_t{14}}) {
    record(globals, biff8::XF, Data().u16(0).u16(format).raw(std::string(16, '\0')));  // XF 0, 1, 2
  }
  // Where the sheets' offsets go: in the first BOUNDSHEET's data (13 bytes),
  // and in the second's, after the next record header.
  const std::size_t cells_sheet = globals.size() + 4, chart_sheet = cells_sheet + 13 + 4;
  record(globals, biff8::BOUNDSHEET, Data().u32(0).u16(0x0100).u8(5).u8(0).raw("Cells"));  // hidden
  record(globals, biff8::BOUNDSHEET, Data().u32(0).u16(0x0200).u8(5).u8(0).raw("Chart"));
  // SST: a plain string; "abc" whose last character moves into the next
  // record, which switches to UTF-16; a rich string with one run; a string
  // with extension data.
  Data sst;
  // The second string announces five characters but only three fit in this record; the other two
  // open the next one.
  sst.u32(4).u32(4).u16(5).u8(0).raw("plain").u16(5).u8(0).raw("abc");
  record(globals, biff8::SST, sst);
  Data more;
  // Character data that runs on into a CONTINUE record starts again with a flag byte, here 1 for
  // two-byte characters.
  more.u8(1).wide(u"\u65E5\u672C");
  // After the characters come four bytes for the one formatting run. A reader that doesn't skip
  // them takes them for the start of the next string.
  more.u16(4).u8(0x08).u16(1).raw("rich").u32(0);
  // Flag 0x04 announces three bytes of extension data, "xyz", which must be passed over and not
  // become text.
  more.u16(3).u8(0x04).u32(3).raw("ext").raw("xyz");
  record(globals, biff8::CONTINUE, more);
  record(globals, biff8::END, Data());

  std::string stream = globals;
  // The offset counts from the start of the stream and points at the sheet's BOF record.
  testing_files::put32(stream, cells_sheet, static_cast<std::uint32_t>(stream.size()));
  record(stream, biff8::BOF, bof(biff8::WORKSHEET));
  // Claims far more rows and columns than the cells fill; the expected text is six rows by five
  // columns, so the range has to come from the cells.
  record(stream, biff8::DIMENSIONS, Data().u32(0).u32(99).u16(0).u16(50));  // formatting, not values
  record(stream, biff8::LABEL, Data().cell(0, 0).u16(5).u8(1).wide(u"l\u00E9bel"));                  // UTF-16
  // Index 99 is past the four shared strings. It goes to column 4, where the expected text has an
  // empty field and no error.
  for (std::uint32_t index : {1u, 2u, 3u, 99u}) {
    record(stream, biff8::LABELSST, Data().cell(0, static_cast<std::uint16_t>(index == 99 ? 4 : index)).u32(index));
  }
  record(stream, biff8::RK, Data().cell(1, 0).u32((7u << 2) | 2));                 // RK integer
  record(stream, biff8::RK, Data().cell(1, 1).u32((static_cast<std::uint32_t>(-1234) << 2) | 3));  // integer / 100
  // An RK number that isn't an integer holds the upper 32 bits of a double, the lower half being
  // zero.
  record(stream, biff8::RK, Data().cell(1, 2).u32(0x3FF80000));                    // 1.5 as double bits
  // One record for a whole row: row, first column, then pairs of XF and RK value, and the last
  // column at the end. The middle pair uses XF 2, so 45292 becomes a date while its neighbours
  // stay numbers.
  record(stream, biff8::MULRK, Data().u16(2).u16(0).u16(0).u32((1u << 2) | 2).u16(2).u32((45292u << 2) | 2).u16(0)
                            .u32(0x40E61D90).u16(2));                             // MULRK, colLast
  // Column 9 must not widen the range: the expected lines still have four tabs.
  record(stream, biff8::BLANK, Data().cell(2, 9));                                     // BLANK: no value
  record(stream, biff8::BOOLERR, Data().cell(3, 0).u8(0).u8(0));                         // BOOLERR false
  record(stream, biff8::BOOLERR, Data().cell(3, 1).u8(0x2A).u8(1));                      // BOOLERR #N/A
  // The eight result bytes are a double unless the last two are 0xFF. Then the first byte tells
  // the kind: 1 a boolean, 2 an error, 3 an empty string, and 0 a text that follows in a STRING
  // record.
  const auto formula = [](std::uint16_t row, std::uint16_t column, std::uint16_t xf, std::string result) {
    return Data().cell(row, column, xf).raw(result).u16(0).u32(0).u16(0);
  };
  record(stream, biff8::FORMULA, formula(3, 2, 0, std::string("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8)));  // true
  record(stream, biff8::FORMULA, formula(3, 3, 0, std::string("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8)));  // #DIV/0!
  record(stream, biff8::FORMULA, formula(3, 4, 0, std::string("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8)));  // ""
  record(stream, biff8::FORMULA, formula(4, 0, 0, std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8)));  // text follows
  // Stands between a formula and its text, so the reader has to remember the waiting cell across
  // it.
  record(stream, biff8::SHRFMLA, Data().raw(std::string(10, '\0')));
  record(stream, biff8::STRING, Data().u16(3).u8(0).raw("xy"));                                        // STRING...
  // The count of three covers both records: "xy" and one two-byte character after a new flag byte.
  record(stream, biff8::CONTINUE, Data().u8(1).wide(u"\u00DF"));                                         // ...continued
  record(stream, biff8::FORMULA, formula(4, 1, 1, Data().f64(2.5).bytes));                              // date number
  // The chart's END record closes only the chart. The NUMBER record after it still belongs to the
  // sheet, and a reader that stopped at the first END would lose it.
  record(stream, biff8::BOF, bof(biff8::CHART));  // an embedded chart: its records are not cells
  record(stream, biff8::LABEL, Data().cell(9, 9).u16(5).u8(0).raw("chart"));
  record(stream, biff8::END, Data());
  record(stream, biff8::NUMBER, Data().cell(5, 0).f64(0.1));
  record(stream, biff8::END, Data());

  testing_files::put32(stream, chart_sheet, static_cast<std::uint32_t>(stream.size()));
  record(stream, biff8::BOF, bof(biff8::CHART));
  record(stream, biff8::END, Data());
  return stream;
}

TEST(XlsRecords, EveryCellRecordAndStringContinuation) {
  auto workbook = open_workbook(testing_files::compound_file(workbook_stream()), WorkbookFormat::XLS);
  ASSERT_TRUE(workbook.ok()) << workbook.error();
  EXPECT_EQ((*workbook)->sheet_names(), (std::vector<std::string>{"Cells", "Chart"}));
  auto cells = (*workbook)->sheet_range(0);
  ASSERT_TRUE(cells.ok()) << cells.error();
  std::string text;
  append_range_text(text, *cells);
  // The first literal is split after \xA9 because a hex escape takes in every hex digit that
  // follows, and "be" would count as two more.
  EXPECT_EQ(text,
            "l\xC3\xA9" "bel\tabc\xE6\x97\xA5\xE6\x9C\xAC\trich\text\t\n"
            "7\t-12.34\t1.5\t\t\n"
            "1\t45292\t45292.5\t\t\n"
            "false\t#N/A\ttrue\t#DIV/0!\t\n"
            "xy\xC3\x9F\t2.5\t\t\t\n"
            "0.1\t\t\t\t\n");
  // A date serial and a plain number give the same text, so only the typed comparison shows that
  // the XF was applied to one and not the other.
  EXPECT_EQ(cell_at(*cells, 2, 1), Cell(DateTimeSerial{45292}));
  EXPECT_EQ(cell_at(*cells, 2, 2), Cell(45292.5));
  EXPECT_EQ(cell_at(*cells, 4, 1), Cell(DateTimeSerial{2.5}));
  // A formula that gives "" is a text cell of length zero, not an empty cell.
  EXPECT_EQ(cell_at(*cells, 3, 4), Cell(std::string()));

  auto chart = (*workbook)->sheet_range(1);
  // The chart keeps its name and its index in the list; only asking for its cells fails.
  ASSERT_FALSE(chart.ok());
  EXPECT_EQ(chart.error(), "not a worksheet");
}

// Excel 5/95: a "Book" stream, strings as 8-bit characters of the code
// page the CODEPAGE record names, LABEL cells instead of a shared string
// table, a FORMAT and a STRING record with one-byte and two-byte counts.
TEST(XlsRecords, Excel95WorkbookInItsCodePage) {
  constexpr std::uint16_t CODEPAGE = 0x0042;
  struct Case {
    const char* name;
    std::uint16_t code_page;  // 0: no CODEPAGE record
    std::string label;        // as stored
    std::string expected;     // as read
  };
  // The same letter is stored differently by page: é is 0xE9 in 1252 and 0x8E in Apple Roman.
  // Expected texts are UTF-8, so the six stored bytes of the first case become nine.
  const Case cases[] = {
      {"no code page reads as 1252", 0, "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"1251", 1251, "\xC4\xE0", "\xD0\x94\xD0\xB0"},
      {"Apple Roman", 10000, "\x8E", "\xC3\xA9"},
      {"an unknown code page reads as 1252", 4242, "\xE9", "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string globals;
    record(globals, biff8::BOF, testing_files::bof5(biff8::GLOBALS));
    if (c.code_page != 0) record(globals, CODEPAGE, Data().u16(c.code_page));
    record(globals, biff8::DATEMODE, Data().u16(1));
    // The count is one byte here, where the BIFF8 record above has two bytes and a flag byte.
    record(globals, biff8::FORMAT, Data().u16(164).u8(10).raw("yyyy-mm-dd"));
    for (const std::uint16_t format : {std::uint16_t{0}, std::uint16_t{164}}) {
      // With 12 filler bytes the record is 16 bytes long, against 20 in BIFF8.
      record(globals, biff8::XF, Data().u16(0).u16(format).raw(std::string(12, '\0')));
    }
    const std::size_t offset_at = globals.size() + 4;
    // The label is part of the sheet's name as well, so names are shown to go through the code
    // page too.
    const std::string name = "Bl" + c.label;
    record(globals, biff8::BOUNDSHEET,
           Data().u32(0).u8(0).u8(0).u8(static_cast<std::uint8_t>(name.size())).raw(name));
    record(globals, biff8::END, Data());
    std::string stream = globals;
    testing_files::put32(stream, offset_at, static_cast<std::uint32_t>(stream.size()));
    record(stream, biff8::BOF, testing_files::bof5(biff8::WORKSHEET));
    record(stream, biff8::LABEL, Data().cell(0, 0).u16(static_cast<std::uint16_t>(c.label.size())).raw(c.label));
    // XF 1 points at the date format, so the stored 0 is moved by 1462 days. The RK value 7 below
    // has no date format and stays 7.
    record(stream, biff8::NUMBER, Data().cell(0, 1, 1).f64(0));  // day 0 of a 1904 workbook
    record(stream, biff8::RK, Data().cell(1, 0).u32((7u << 2) | 2));
    record(stream, biff8::FORMULA, Data().cell(1, 1).raw(std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8))
                                      .u16(0).u32(0).u16(0));
    record(stream, biff8::STRING, Data().u16(2).raw("ok"));
    record(stream, biff8::END, Data());

    auto workbook = open_workbook(testing_files::compound_file(stream, "Book"), WorkbookFormat::XLS);
    ASSERT_TRUE(workbook.ok()) << workbook.error();
    EXPECT_EQ((*workbook)->sheet_names(), (std::vector<std::string>{"Bl" + c.expected}));
    auto cells = (*workbook)->sheet_range(0);
    ASSERT_TRUE(cells.ok()) << cells.error();
    EXPECT_EQ(cell_at(*cells, 0, 0), Cell(c.expected));
    EXPECT_EQ(cell_at(*cells, 1, 1), Cell(std::string("ok")));
    std::string text;
    append_range_text(text, *cells);
    EXPECT_EQ(text, c.expected + "\t1462\n7\tok\n");  // 1904-01-01 as a 1900-based serial
  }
}

TEST(XlsRecords, PasswordProtectedWorkbook) {
  std::string stream;
  record(stream, biff8::BOF, bof(biff8::GLOBALS));
  // The record in the globals is enough: opening itself fails, before any sheet is asked for, and
  // with a message of its own that callers can tell from damage.
  record(stream, biff8::FILEPASS, Data().u16(1).raw(std::string(52, '\0')));
  record(stream, biff8::END, Data());
  auto workbook = open_workbook(testing_files::compound_file(stream), WorkbookFormat::XLS);
  ASSERT_FALSE(workbook.ok());
  EXPECT_EQ(workbook.error(), "the workbook is password-protected");
}

TEST(BiffValues, RkNumbers) {
  struct Case {
    std::uint32_t rk;
    Cell value;
  };
  // The two low bits are flags, 2 for an integer and 1 for a value stored a hundredfold; the other
  // 30 bits hold the number. So (1234 << 2) | 3 is 1234 / 100 = 12.34. The integer is signed, as
  // -5 shows, and comes back as std::int64_t unless it is divided.
  const Case cases[] = {
      {(7u << 2) | 2, std::int64_t{7}},
      {(static_cast<std::uint32_t>(-5) << 2) | 2, std::int64_t{-5}},
      {(1234u << 2) | 3, 12.34},
      {0x3FF00000, 1.0},
      {0x3FF00000 | 1, 0.01},
      {0xC0040000, -2.5},
  };
  for (const Case& c : cases) EXPECT_EQ(rk_value(c.rk), c.value) << std::hex << c.rk;
}

// A duration counts from zero whichever day a workbook's dates count from:
// a 1904 workbook must not move it by four years.
TEST(NumberFormats, DurationsAreToldFromDates) {
  struct Case {
    const char* code;
    bool duration;
  };
  // Only brackets around h, m or s count elapsed time. A colour or locale in brackets doesn't, nor
  // does "[h]" inside quotes, which is literal text.
  const Case cases[] = {
      {"[h]:mm:ss", true}, {"[mm]:ss", true},       {"[s]", true},         {"yyyy-mm-dd h:mm", false},
      {"h:mm", false},     {"[Red]0.00", false},    {"\"[h]\" 0", false},  {"[$-409]h:mm", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_duration_format_code(c.code), c.duration) << c.code;
  NumberFormats formats;
  formats.add(170, "[h]:mm");
  EXPECT_TRUE(formats.is_duration(170));
  // 46 and 22 were never added, so these answers come from the built-in formats.
  EXPECT_TRUE(formats.is_duration(46));
  EXPECT_FALSE(formats.is_duration(22));
}

TEST(NumberFormats, DatesAndTimesAreToldFromNumbers) {
  struct Case {
    const char* code;
    bool date;
  };
  // Letters alone don't make a date: the d in [Red], the d, y and s in the quoted "days" and the
  // escaped \d are not date parts, nor is the E of an exponent. An elapsed time such as [h]:mm:ss
  // counts as a date here and as a duration in the test above.
  const Case cases[] = {
      {"yyyy-mm-dd", true},       {"h:mm AM/PM", true},     {"[$-409]mmm d, yyyy", true},
      {"[h]:mm:ss", true},        {"mm:ss.0", true},        {"General", false},
      {"0.00E+00", false},        {"#,##0_);[Red](#,##0)", false}, {"0 \"days\"", false},
      {"\\d0", false},            {"@", false},             {"[Blue]0.00", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_date_format_code(c.code), c.date) << c.code;

  NumberFormats formats;
  formats.add(164, "0.00%");
  formats.add(14, "0");  // a workbook may redefine a built-in
  EXPECT_TRUE(formats.is_date(22));
  // The workbook's own code wins over the built-in date format 14, while 22, left alone, is still
  // a date.
  EXPECT_FALSE(formats.is_date(14));
  EXPECT_FALSE(formats.is_date(164));
  EXPECT_FALSE(formats.is_date(2));
}

}  // namespace
}  // namespace quillet
