// Building a SheetRange from the cells a reader met.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/spreadsheet/workbook.hpp"

namespace quillet {

// A range larger than this (rows times columns) is refused: its text alone
// would run to hundreds of megabytes, and a few repeat counts in a tiny file
// can claim it.
inline constexpr std::uint64_t MAX_RANGE_CELLS = std::uint64_t{1} << 25;

// How every range refused for its size begins. Such a sheet may well hold
// text, so it is never left out quietly: the workbook's text refuses it.
inline constexpr std::string_view OVERSIZED_RANGE = "the sheet's used range is too large";
// The answer for a sheet without cells of its own (a chart or dialog sheet).
inline constexpr std::string_view NOT_A_WORKSHEET = "not a worksheet";

// Bounds from `rows` (sorted by row, not overlapping; empty runs are
// dropped), or an error when the range would exceed MAX_RANGE_CELLS.
core::Result<SheetRange> make_range(std::vector<RowRun> rows);

// Cells met in any order, one at a time (XLS, XLSX, XLSB). The last value
// set at a position wins; empty values are not kept.
class SparseCells {
 public:
  void set(std::uint32_t row, std::uint32_t column, Cell value);
  core::Result<SheetRange> to_range() &&;

 private:
  struct Placed {
    std::uint32_t row;
    std::uint32_t column;
    std::uint64_t order;
    Cell value;
  };
  std::vector<Placed> cells_;
};

}  // namespace quillet
