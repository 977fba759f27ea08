/*
 * Checks how spreadsheet cells become plain text, from one value up to a whole workbook. Rows go
 * in as runs (first index, repeat count, content), make_range turns them into a range or an error,
 * and append_range_text lays the range out with tabs and line feeds. The workbook_text tests put
 * small in-memory Workbook classes behind the same interface the file readers use, so each sheet's
 * answer, good or bad, is set by the test. Errors are compared word for word, so rewording a
 * message means changing it here too.
 */
#include "app/spreadsheet/sheet_text.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "app/spreadsheet/sheet_range.hpp"

namespace quillet {
namespace {

TEST(SheetText, CellRendering) {
  struct Case {
    Cell cell;
    const char* text;
  };
  // Doubles are written with the fewest digits that read back as the same value and never with an
  // exponent: 3.0 loses its fraction, 0.1 + 0.2 needs all 17 digits, and 1.5e-7 is spelled out
  // with its zeros.
  const Case cases[] = {
      {std::monostate{}, ""},
      {std::string("a\tb\nc \"q\""), "a\tb\nc \"q\""},
      {std::int64_t{-42}, "-42"},
      {3.0, "3"},
      {0.25, "0.25"},
      {-3.5, "-3.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1000000000000000000000"},
      {1.5e-7, "0.00000015"},
      {123456789012.0, "123456789012"},
      {true, "true"},
      {false, "false"},
      {DateTimeSerial{45292.5}, "45292.5"},
      {DateTimeSerial{45292}, "45292"},
      {IsoDateTime{"2024-01-01T12:00:00"}, "2024-01-01T12:00:00"},
      {IsoDuration{"PT12H30M00S"}, "PT12H30M00S"},
      {CellError::DIV0, "#DIV/0!"},
      {CellError::NA, "#N/A"},
      {CellError::NAME, "#NAME?"},
      {CellError::NULL_, "#NULL!"},
      {CellError::NUM, "#NUM!"},
      {CellError::REF, "#REF!"},
      {CellError::VALUE, "#VALUE!"},
      {CellError::GETTING_DATA, "#DATA!"},
  };
  for (const Case& c : cases) EXPECT_EQ(cell_text(c.cell), c.text) << c.text;
}

// Uses EXPECT because gtest's ASSERT macros can only return from a void function.
std::string range_text(std::vector<RowRun> rows) {
  auto range = make_range(std::move(rows));
  EXPECT_TRUE(range.ok()) << range.error();
  std::string out;
  append_range_text(out, *range);
  return out;
}

TEST(SheetText, RowsSpanTheUsedRangeOnly) {
  // Cells at C5, E5 and D7: three columns wide from C, rows 5 to 7.
  std::vector<RowRun> rows;
  // Indexes count from zero, so C5 is row 4, column 2.
  rows.push_back(RowRun{4, 1, {CellRun{2, 1, std::string("a")}, CellRun{4, 1, 1.5}}});
  rows.push_back(RowRun{6, 1, {CellRun{3, 1, true}}});
  // Three columns give two tabs on every line. Row 6 has no cells but lies inside the used range,
  // so it still gets its tabs and line feed, while rows 1 to 4 and columns A and B leave no trace.
  EXPECT_EQ(range_text(std::move(rows)), "a\t\t1.5\n\t\t\n\ttrue\t\n");
}

TEST(SheetText, RepeatedRowsAndCellsAreLaidOutInFull) {
  std::vector<RowRun> rows;
  // The cell run covers columns 0 and 1 and the next starts at 3, so column 2 comes out as an
  // empty field between two tabs.
  rows.push_back(RowRun{0, 3, {CellRun{0, 2, std::string("x")}, CellRun{3, 1, std::int64_t{7}}}});
  EXPECT_EQ(range_text(std::move(rows)), "x\tx\t\t7\nx\tx\t\t7\nx\tx\t\t7\n");
}

TEST(SheetText, EmptyRange) { EXPECT_EQ(range_text({}), ""); }

TEST(SheetText, RangesBeyondTheLimitAreRefused) {
  std::vector<RowRun> rows;
  rows.push_back(RowRun{0, 1, {CellRun{0, 1, std::string("a")}}});
  // Two cells are enough: the size is judged by the rectangle they span, and the last index
  // 1,000,000 means 1,000,001 rows.
  rows.push_back(RowRun{1'000'000, 1, {CellRun{16'000, 1, std::string("b")}}});
  auto range = make_range(std::move(rows));
  ASSERT_FALSE(range.ok());
  EXPECT_EQ(range.error(), "the sheet's used range is too large (1000001 rows by 16001 columns)");

  std::vector<RowRun> huge;
  // First row plus count is about twice what 32 bits hold, so a sum in std::uint32_t would wrap
  // round. Only the refusal is checked here, not its wording.
  huge.push_back(RowRun{std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max(),
                        {CellRun{0, 1, std::string("a")}}});
  EXPECT_FALSE(make_range(std::move(huge)).ok());
}

TEST(SheetText, LastValueAtAPositionWins) {
  SparseCells cells;
  cells.set(1, 1, std::string("first"));
  cells.set(0, 2, 2.0);
  cells.set(1, 1, std::string("second"));
  // An empty value must not stretch the used range: column 0 has nothing else in it, so the first
  // column is expected to be 1.
  cells.set(0, 0, std::monostate{});
  auto range = std::move(cells).to_range();
  ASSERT_TRUE(range.ok());
  EXPECT_EQ(range->first_row, 0u);
  EXPECT_EQ(range->first_column, 1u);
  // cell_at takes positions on the sheet, not offsets into the range: column 1 is the range's
  // first column here.
  EXPECT_EQ(cell_at(*range, 1, 1), Cell(std::string("second")));
  EXPECT_EQ(cell_at(*range, 0, 2), Cell(2.0));
  // Inside the range but never set, so it reads as an empty cell.
  EXPECT_EQ(cell_at(*range, 0, 1), Cell());
}

// Sheets named with what each answers: "v" a cell, "" no cells, any other
// text an error.
class ListedWorkbook final : public Workbook {
 public:
  // The two lists run in parallel: sheet_range looks up the answer by the sheet's index without a
  // check, so they must be equally long.
  ListedWorkbook(std::vector<std::string> names, std::vector<std::string> answers)
      : names_(std::move(names)), answers_(std::move(answers)) {}
  const std::vector<std::string>& sheet_names() const override { return names_; }
  core::Result<SheetRange> sheet_range(std::size_t index) override {
    const std::string& answer = answers_[index];
    std::vector<RowRun> rows;
    if (answer == "v") rows.push_back(RowRun{0, 1, {CellRun{0, 1, std::string("v")}}});
    if (!answer.empty() && answer != "v") return core::make_error(answer);
    return make_range(std::move(rows));
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> answers_;
};

// Only sheets without cells (charts) are passed over: a sheet that can't be
// read may hold text, and a workbook without any worksheet gives no text
// that could be called clean.
TEST(SheetText, ChartsArePassedOverAndUnreadableSheetsRefused) {
  ListedWorkbook with_chart({"One", "Chart", "Empty"}, {"v", std::string(NOT_A_WORKSHEET), ""});
  auto text = workbook_text(with_chart);
  ASSERT_TRUE(text.ok()) << text.error();
  // Each worksheet gives a heading, its rows and an empty line. A sheet without cells keeps its
  // heading; the chart doesn't even get that.
  EXPECT_EQ(*text, "# One\nv\n\n# Empty\n\n");

  // Sheet One reads well, yet its text is not handed out once a later sheet fails.
  ListedWorkbook broken({"One", "Broken"}, {"v", "damaged cell record"});
  auto refused = workbook_text(broken);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "sheet Broken: damaged cell record");

  ListedWorkbook charts_only({"Chart"}, {std::string(NOT_A_WORKSHEET)});
  ListedWorkbook no_sheets({}, {});
  // A workbook with charts alone and one with no sheets at all end in the same error.
  for (Workbook* workbook : std::initializer_list<Workbook*>{&charts_only, &no_sheets}) {
    auto nothing = workbook_text(*workbook);
    ASSERT_FALSE(nothing.ok());
    EXPECT_EQ(nothing.error(), NO_WORKSHEET);
  }
}

// A sheet refused for its size may hold text: leaving it out would give a
// copy that looks clean, so the whole text is refused.
TEST(SheetText, OversizedSheetsAreRefusedNotLeftOut) {
  class FarWorkbook final : public Workbook {
   public:
    const std::vector<std::string>& sheet_names() const override { return names_; }
    core::Result<SheetRange> sheet_range(std::size_t) override {
      std::vector<RowRun> rows;
      rows.push_back(RowRun{0, 1, {CellRun{0, 1, std::string("ann@example.com")}}});
      // Column index 65535 and, below, row index 1000 make a rectangle of 1001 by 65536, over 65
      // million positions for three cells.
      rows.push_back(RowRun{1, 1, {CellRun{65535, 1, std::string("x")}}});
      rows.push_back(RowRun{1000, 1, {CellRun{0, 1, std::string("y")}}});
      return make_range(std::move(rows));
    }

   private:
    std::vector<std::string> names_{"Far"};
  };
  FarWorkbook workbook;
  auto text = workbook_text(workbook);
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error(), "sheet Far: the sheet's used range is too large (1001 rows by 65536 columns)");
}

// Repeats can make a small range stand for a great deal of text.
TEST(SheetText, TextPastTheLimitIsRefused) {
  class RepeatedWorkbook final : public Workbook {
   public:
    explicit RepeatedWorkbook(std::uint32_t rows) : rows_(rows) {}
    const std::vector<std::string>& sheet_names() const override { return names_; }
    core::Result<SheetRange> sheet_range(std::size_t) override {
      std::vector<RowRun> rows;
      // One row run with one cell run, however many rows are asked for: the range stays tiny while
      // its text grows by 100 bytes a row.
      rows.push_back(RowRun{0, rows_, {CellRun{0, 10, std::string(9, 'x')}}});
      return make_range(std::move(rows));
    }

   private:
    std::uint32_t rows_;
    std::vector<std::string> names_{"Wide"};
  };
  // Each row is 10 cells of 9 characters, 9 tabs and a line feed: 100 bytes.
  RepeatedWorkbook fits(9), too_big(10);
  auto text = workbook_text(fits, 1000);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text->size(), 7 + 900 + 1u);  // "# Wide\n", the rows, the empty line
  // Ten rows make 7 + 1000 + 1 = 1008 bytes, just past the limit that 908 bytes stayed under.
  auto refused = workbook_text(too_big, 1000);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "the text of sheet Wide would be larger than 1000 bytes");
}

}  // namespace
}  // namespace quillet
