/*
 * Builds the sorted runs of a sheet and looks cells up in them. SparseCells collects cells in
 * arrival order; to_range sorts them, settles duplicates and passes the rows to make_range, which
 * computes the bounds and refuses oversized ranges. cell_at relies on that order for its two
 * binary searches.
 */
#include "app/spreadsheet/sheet_range.hpp"

#include <algorithm>

namespace quillet {

const Cell& cell_at(const SheetRange& range, std::uint32_t row, std::uint32_t column) {
  // Static because a reference to it is returned.
  static const Cell EMPTY;
  auto run = std::upper_bound(range.rows.begin(), range.rows.end(), row,
                              [](std::uint32_t r, const RowRun& rows) { return r < rows.row; });
  if (run == range.rows.begin()) return EMPTY;
  // The run before the first one starting after `row` is the only one that can hold it. With runs
  // at row 0 (count 2) and row 5, row 3 steps back to row 0, and 3 - 0 >= 2 makes it empty.
  --run;
  if (row - run->row >= run->count) return EMPTY;
  auto cell = std::upper_bound(run->cells.begin(), run->cells.end(), column,
                               [](std::uint32_t c, const CellRun& cells) { return c < cells.column; });
  if (cell == run->cells.begin()) return EMPTY;
  --cell;
  return column - cell->column < cell->count ? cell->value : EMPTY;
}

core::Result<SheetRange> make_range(std::vector<RowRun> rows) {
  // Cells go first, since that can leave a row without any. Afterwards front() and back() are
  // valid and no count - 1 below can wrap.
  for (RowRun& run : rows) std::erase_if(run.cells, [](const CellRun& cells) { return cells.count == 0; });
  std::erase_if(rows, [](const RowRun& run) { return run.cells.empty() || run.count == 0; });
  SheetRange range;
  if (rows.empty()) return range;
  // Bounds in 64 bits: a reader's row plus its repeat count may pass 2^32.
  std::uint64_t first_column = UINT64_MAX, last_column = 0;
  for (const RowRun& run : rows) {
    first_column = std::min<std::uint64_t>(first_column, run.cells.front().column);
    last_column = std::max(last_column, std::uint64_t{run.cells.back().column} + run.cells.back().count - 1);
  }
  const std::uint64_t first_row = rows.front().row;
  const std::uint64_t last_row = std::uint64_t{rows.back().row} + rows.back().count - 1;
  const std::uint64_t height = last_row - first_row + 1, width = last_column - first_column + 1;
  // Testing each side first keeps the product at 2^50 or less, so it can't overflow.
  if (height > MAX_RANGE_CELLS || width > MAX_RANGE_CELLS || height * width > MAX_RANGE_CELLS ||
      last_row > UINT32_MAX || last_column > UINT32_MAX) {
    return core::make_error(std::string(OVERSIZED_RANGE) + " (" + std::to_string(height) + " rows by " +
                            std::to_string(width) + " columns)");
  }
  range.empty = false;
  range.first_row = static_cast<std::uint32_t>(first_row);
  range.last_row = static_cast<std::uint32_t>(last_row);
  range.first_column = static_cast<std::uint32_t>(first_column);
  range.last_column = static_cast<std::uint32_t>(last_column);
  range.rows = std::move(rows);
  return range;
}

void SparseCells::set(std::uint32_t row, std::uint32_t column, Cell value) {
  if (std::holds_alternative<std::monostate>(value)) return;
  // The size before insertion serves as the arrival number.
  cells_.push_back({row, column, cells_.size(), std::move(value)});
}

core::Result<SheetRange> SparseCells::to_range() && {
  std::sort(cells_.begin(), cells_.end(), [](const Placed& a, const Placed& b) {
    if (a.row != b.row) return a.row < b.row;
    if (a.column != b.column) return a.column < b.column;
    // std::sort isn't stable, so arrival order must break ties for the last value to win.
    return a.order < b.order;
  });
  std::vector<RowRun> rows;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    Placed& cell = cells_[i];
    const bool overwritten =
        i + 1 < cells_.size() && cells_[i + 1].row == cell.row && cells_[i + 1].column == cell.column;
    // Setting "a" and then "b" at one position sorts them in that order; "a" is passed over here
    // and "b" is kept.
    if (overwritten) continue;
    if (rows.empty() || rows.back().row != cell.row) rows.push_back(RowRun{cell.row, 1, {}});
    rows.back().cells.push_back(CellRun{cell.column, 1, std::move(cell.value)});
  }
  cells_.clear();
  return make_range(std::move(rows));
}

}  // namespace quillet
