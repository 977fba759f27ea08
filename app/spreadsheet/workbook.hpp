// A spreadsheet workbook as the text extraction reads it: sheet names in
// workbook order and each sheet's used range as typed cells.
//
// Four readers stand behind this one interface (legacy XLS, XLSX, XLSB,
// ODS). A workbook holds the whole file in memory; it is used from one
// thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "quillet/core/result.hpp"

namespace quillet {

enum class CellError : std::uint8_t { DIV0, NA, NAME, NULL_, NUM, REF, VALUE, GETTING_DATA };

// A date or time as a serial number of the 1900 date system (days since
// 1899-12-30; the first of January 2024 at noon is 45292.5).
struct DateTimeSerial {
  double serial = 0;
  friend bool operator==(const DateTimeSerial&, const DateTimeSerial&) = default;
};
// Dates and durations that a workbook stores as ISO 8601 text.
struct IsoDateTime {
  std::string text;
  friend bool operator==(const IsoDateTime&, const IsoDateTime&) = default;
};
struct IsoDuration {
  std::string text;
  friend bool operator==(const IsoDuration&, const IsoDuration&) = default;
};

using Cell = std::variant<std::monostate, std::string, std::int64_t, double, bool, DateTimeSerial, IsoDateTime,
                          IsoDuration, CellError>;

// `count` equal cells side by side from `column` on. Formats that store
// repeated cells once (ODS) keep them that way.
struct CellRun {
  std::uint32_t column = 0;
  std::uint32_t count = 1;
  Cell value;
};

// `count` equal rows from `row` on; cells sorted by column, never empty.
struct RowRun {
  std::uint32_t row = 0;
  std::uint32_t count = 1;
  std::vector<CellRun> cells;
};

// The rectangle from the first to the last used row and column (inclusive),
// with the rows that hold cells, in order. A sheet without cells has an
// empty range.
struct SheetRange {
  bool empty = true;
  std::uint32_t first_row = 0, last_row = 0, first_column = 0, last_column = 0;
  std::vector<RowRun> rows;

  std::uint64_t height() const { return empty ? 0 : std::uint64_t{last_row} - first_row + 1; }
  std::uint64_t width() const { return empty ? 0 : std::uint64_t{last_column} - first_column + 1; }
};

// The value at (row, column), or empty.
const Cell& cell_at(const SheetRange& range, std::uint32_t row, std::uint32_t column);

class Workbook {
 public:
  virtual ~Workbook() = default;
  // Every sheet the workbook lists, hidden ones included, in workbook order.
  // A sheet without cells of its own (a chart sheet) fails sheet_range().
  virtual const std::vector<std::string>& sheet_names() const = 0;
  // The used range of the sheet at `index` in sheet_names().
  virtual core::Result<SheetRange> sheet_range(std::size_t index) = 0;
};

enum class WorkbookFormat : std::uint8_t { XLS, XLSX, XLSB, ODS };

// Opens the bytes of a workbook in one format.
core::Result<std::unique_ptr<Workbook>> open_workbook(std::string bytes, WorkbookFormat format);

// Opens the file at `path` by its extension, as written: "xls", "xlsx" or
// "xlsm", "xlsb", "ods". Any other extension, including a differently
// cased one such as "XLS", makes it try XLS, XLSX, XLSB and ODS in that
// order and keep the first that opens ("Cannot detect file format" when
// none does).
core::Result<std::unique_ptr<Workbook>> open_workbook(const std::filesystem::path& path);

}  // namespace quillet
