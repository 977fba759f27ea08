/*
 * Lays a workbook out as plain text, one tab-separated line per row under a "# name" line for each
 * sheet that can be read. Rows and cells arrive as runs, a position with a repeat count, and the
 * gaps between runs are filled so that a value keeps its row and column within the sheet's range.
 * This relies on runs that ascend and don't overlap. All of it is appended to one string.
 */
#include "app/files/sheet_text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace quillet {
namespace {

// Shortest round-trip digits in plain notation: to_chars with a fixed
// format and no precision.
std::string number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[400];  // the longest plain double is about 330 characters
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return {};
  return std::string(buffer, end);
}

struct CellTextVisitor {
  std::string operator()(std::monostate) const { return {}; }
  std::string operator()(const std::string& text) const { return text; }
  std::string operator()(std::int64_t value) const { return std::to_string(value); }
  std::string operator()(double value) const { return number_text(value); }
  std::string operator()(bool value) const { return value ? "true" : "false"; }
  // A date stays its bare serial number; no calendar date is worked out.
  std::string operator()(const DateTimeSerial& value) const { return number_text(value.serial); }
  std::string operator()(const IsoDateTime& value) const { return value.text; }
  std::string operator()(const IsoDuration& value) const { return value.text; }
  std::string operator()(CellError error) const { return std::string(cell_error_code(error)); }
};

// One row's line: `width` fields from `first_column`, tab-joined, line feed.
void append_row(std::string& out, const std::vector<CellRun>& cells, std::uint32_t first_column,
                std::uint64_t width) {
  std::uint64_t next = 0;  // the column, relative to first_column, to write next
  for (const CellRun& run : cells) {
    const std::string text = cell_text(run.value);
    // A run must not start left of first_column, or the difference becomes a huge unsigned column.
    for (std::uint64_t column = run.column - first_column; column < run.column - first_column + run.count;
         ++column) {
      // Each field but the first brings its own tab. With first_column 2, a value in column 4 is
      // relative column 2: the gap adds one tab, the value another, then its text.
      for (; next < column; ++next) {
        if (next > 0) out += '\t';
      }
      if (column > 0) out += '\t';
      out += text;
      next = column + 1;
    }
  }
  // Pads short rows, so that each line has width - 1 tabs.
  for (; next < width; ++next) {
    if (next > 0) out += '\t';
  }
  out += '\n';
}

}  // namespace

std::string_view cell_error_code(CellError error) {
  switch (error) {
    case CellError::DIV0: return "#DIV/0!";
    case CellError::NA: return "#N/A";
    case CellError::NAME: return "#NAME?";
    case CellError::NULL_: return "#NULL!";
    case CellError::NUM: return "#NUM!";
    case CellError::REF: return "#REF!";
    case CellError::VALUE: return "#VALUE!";
    case CellError::GETTING_DATA: return "#DATA!";
  }
  // Reached only by a value outside the cases above.
  return "#VALUE!";
}

std::string cell_text(const Cell& cell) { return std::visit(CellTextVisitor{}, cell); }

void append_range_text(std::string& out, const SheetRange& range) {
  if (range.empty) return;
  const std::uint64_t width = range.width();
  // The width must be at least 1, since 0 - 1 would wrap to a huge length.
  const std::string empty_row(width - 1, '\t');
  std::uint64_t row = range.first_row;
  for (const RowRun& run : range.rows) {
    // Rows without a run become lines of tabs: with first_row 2 and a run at row 5, three of them.
    for (; row < run.row; ++row) (out += empty_row) += '\n';
    // An offset stays valid when the string moves as it grows.
    const std::size_t start = out.size();
    append_row(out, run.cells, range.first_column, width);
    const std::size_t length = out.size() - start;
    // Repeated rows are laid out once and copied.
    out.reserve(out.size() + length * (run.count - 1));
    for (std::uint32_t copy = 1; copy < run.count; ++copy) out.append(out, start, length);
    // Widened first, so that a run ending at the 32-bit limit doesn't wrap to 0.
    row = std::uint64_t{run.row} + run.count;
  }
}

std::string workbook_text(Workbook& workbook) {
  std::string out;
  const auto& names = workbook.sheet_names();
  for (std::size_t index = 0; index < names.size(); ++index) {
    const auto range = workbook.sheet_range(index);
    // A sheet that fails to read leaves no heading either.
    if (!range.ok()) continue;
    out += "# ";
    out += names[index];
    out += '\n';
    append_range_text(out, *range);
    out += '\n';
  }
  return out;
}

}  // namespace quillet
