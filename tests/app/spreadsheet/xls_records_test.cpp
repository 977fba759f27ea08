// The BIFF8 records LibreOffice's own files don't exercise, in a
// workbook stream written record by record.
#include <gtest/gtest.h>

#include <bit>

#include "app/spreadsheet/biff_values.hpp"
#include "app/spreadsheet/number_formats.hpp"
#include "app/spreadsheet/sheet_text.hpp"
#include "app/spreadsheet/workbook.hpp"
#include "tests/support/compound_file_builder.hpp"

namespace quillet {
namespace {

// Little-endian record data.
struct Data {
  std::string bytes;
  Data& u8(std::uint8_t v) {
    bytes += static_cast<char>(v);
    return *this;
  }
  Data& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Data& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Data& f64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
  }
  Data& raw(std::string_view v) {
    bytes += v;
    return *this;
  }
  Data& wide(std::u16string_view text) {
    for (char16_t unit : text) u16(unit);
    return *this;
  }
  Data& cell(std::uint16_t row, std::uint16_t column, std::uint16_t xf = 0) { return u16(row).u16(column).u16(xf); }
};

void record(std::string& stream, std::uint16_t type, const Data& data) {
  Data header;
  header.u16(type).u16(static_cast<std::uint16_t>(data.bytes.size()));
  stream += header.bytes + data.bytes;
}

Data bof(std::uint16_t type) { return Data().u16(0x0600).u16(type).raw(std::string(12, '\0')); }

std::string workbook_stream() {
  std::string globals;
  record(globals, 0x0809, bof(0x0005));
  record(globals, 0x0022, Data().u16(0));                                  // DATEMODE
  record(globals, 0x041E, Data().u16(164).u16(10).u8(0).raw("yyyy-mm-dd"));  // FORMAT
  for (std::uint16_t format : {0, 164, 14}) {
    record(globals, 0x00E0, Data().u16(0).u16(format).raw(std::string(16, '\0')));  // XF 0, 1, 2
  }
  // Where the sheets' offsets go: in the first BOUNDSHEET's data (13 bytes),
  // and in the second's, after the next record header.
  const std::size_t cells_sheet = globals.size() + 4, chart_sheet = cells_sheet + 13 + 4;
  record(globals, 0x0085, Data().u32(0).u16(0x0100).u8(5).u8(0).raw("Cells"));  // hidden
  record(globals, 0x0085, Data().u32(0).u16(0x0200).u8(5).u8(0).raw("Chart"));
  // SST: a plain string; "abc" whose last character moves into the next
  // record, which switches to UTF-16; a rich string with one run; a string
  // with extension data.
  Data sst;
  sst.u32(4).u32(4).u16(5).u8(0).raw("plain").u16(5).u8(0).raw("abc");
  record(globals, 0x00FC, sst);
  Data more;
  more.u8(1).wide(u"\u65E5\u672C");
  more.u16(4).u8(0x08).u16(1).raw("rich").u32(0);
  more.u16(3).u8(0x04).u32(3).raw("ext").raw("xyz");
  record(globals, 0x003C, more);
  record(globals, 0x000A, Data());

  std::string stream = globals;
  testing_files::put32(stream, cells_sheet, static_cast<std::uint32_t>(stream.size()));
  record(stream, 0x0809, bof(0x0010));
  record(stream, 0x0200, Data().u32(0).u32(99).u16(0).u16(50));  // DIMENSIONS: formatting, not values
  record(stream, 0x0204, Data().cell(0, 0).u16(5).u8(1).wide(u"l\u00E9bel"));                  // LABEL, UTF-16
  for (std::uint32_t index : {1u, 2u, 3u, 99u}) {
    record(stream, 0x00FD, Data().cell(0, static_cast<std::uint16_t>(index == 99 ? 4 : index)).u32(index));
  }
  record(stream, 0x027E, Data().cell(1, 0).u32((7u << 2) | 2));                 // RK integer
  record(stream, 0x027E, Data().cell(1, 1).u32((static_cast<std::uint32_t>(-1234) << 2) | 3));  // integer / 100
  record(stream, 0x027E, Data().cell(1, 2).u32(0x3FF80000));                    // 1.5 as double bits
  record(stream, 0x00BD, Data().u16(2).u16(0).u16(0).u32((1u << 2) | 2).u16(2).u32((45292u << 2) | 2).u16(0)
                            .u32(0x40E61D90).u16(2));                             // MULRK, colLast
  record(stream, 0x0201, Data().cell(2, 9));                                     // BLANK: no value
  record(stream, 0x0205, Data().cell(3, 0).u8(0).u8(0));                         // BOOLERR false
  record(stream, 0x0205, Data().cell(3, 1).u8(0x2A).u8(1));                      // BOOLERR #N/A
  const auto formula = [](std::uint16_t row, std::uint16_t column, std::uint16_t xf, std::string result) {
    return Data().cell(row, column, xf).raw(result).u16(0).u32(0).u16(0);
  };
  record(stream, 0x0006, formula(3, 2, 0, std::string("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8)));  // true
  record(stream, 0x0006, formula(3, 3, 0, std::string("\x02\x00\x07\x00\x00\x00\xFF\xFF", 8)));  // #DIV/0!
  record(stream, 0x0006, formula(3, 4, 0, std::string("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8)));  // ""
  record(stream, 0x0006, formula(4, 0, 0, std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8)));  // text follows
  record(stream, 0x04BC, Data().raw(std::string(10, '\0')));                                    // SHRFMLA
  record(stream, 0x0207, Data().u16(3).u8(0).raw("xy"));                                        // STRING...
  record(stream, 0x003C, Data().u8(1).wide(u"\u00DF"));                                         // ...continued
  record(stream, 0x0006, formula(4, 1, 1, Data().f64(2.5).bytes));                              // date number
  record(stream, 0x0809, bof(0x0020));  // an embedded chart: its records are not cells
  record(stream, 0x0204, Data().cell(9, 9).u16(5).u8(0).raw("chart"));
  record(stream, 0x000A, Data());
  record(stream, 0x0203, Data().cell(5, 0).f64(0.1));
  record(stream, 0x000A, Data());

  testing_files::put32(stream, chart_sheet, static_cast<std::uint32_t>(stream.size()));
  record(stream, 0x0809, bof(0x0020));
  record(stream, 0x000A, Data());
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
  EXPECT_EQ(text,
            "l\xC3\xA9" "bel\tabc\xE6\x97\xA5\xE6\x9C\xAC\trich\text\t\n"
            "7\t-12.34\t1.5\t\t\n"
            "1\t45292\t45292.5\t\t\n"
            "false\t#N/A\ttrue\t#DIV/0!\t\n"
            "xy\xC3\x9F\t2.5\t\t\t\n"
            "0.1\t\t\t\t\n");
  EXPECT_EQ(cell_at(*cells, 2, 1), Cell(DateTimeSerial{45292}));
  EXPECT_EQ(cell_at(*cells, 2, 2), Cell(45292.5));
  EXPECT_EQ(cell_at(*cells, 4, 1), Cell(DateTimeSerial{2.5}));
  EXPECT_EQ(cell_at(*cells, 3, 4), Cell(std::string()));

  auto chart = (*workbook)->sheet_range(1);
  ASSERT_FALSE(chart.ok());
  EXPECT_EQ(chart.error(), "not a worksheet");
}

TEST(XlsRecords, PasswordProtectedWorkbook) {
  std::string stream;
  record(stream, 0x0809, bof(0x0005));
  record(stream, 0x002F, Data().u16(1).raw(std::string(52, '\0')));
  record(stream, 0x000A, Data());
  auto workbook = open_workbook(testing_files::compound_file(stream), WorkbookFormat::XLS);
  ASSERT_FALSE(workbook.ok());
  EXPECT_EQ(workbook.error(), "the workbook is password-protected");
}

TEST(BiffValues, RkNumbers) {
  struct Case {
    std::uint32_t rk;
    Cell value;
  };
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

TEST(NumberFormats, DatesAndTimesAreToldFromNumbers) {
  struct Case {
    const char* code;
    bool date;
  };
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
  EXPECT_FALSE(formats.is_date(14));
  EXPECT_FALSE(formats.is_date(164));
  EXPECT_FALSE(formats.is_date(2));
}

}  // namespace
}  // namespace quillet
