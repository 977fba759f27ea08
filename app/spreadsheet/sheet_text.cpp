#include "app/spreadsheet/sheet_text.hpp"

#include "app/spreadsheet/sheet_range.hpp"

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
  std::string operator()(const DateTimeSerial& value) const { return number_text(value.serial); }
  std::string operator()(const IsoDateTime& value) const { return value.text; }
  std::string operator()(const IsoDuration& value) const { return value.text; }
  std::string operator()(CellError error) const { return std::string(cell_error_code(error)); }
};

// One row's line: `width` fields from `first_column`, tab-joined, line
// feed. False when `out` would pass `max_bytes`.
bool append_row(std::string& out, const std::vector<CellRun>& cells, std::uint32_t first_column,
                std::uint64_t width, std::size_t max_bytes) {
  std::uint64_t next = 0;  // the column, relative to first_column, to write next
  for (const CellRun& run : cells) {
    const std::string text = cell_text(run.value);
    const std::uint64_t first = run.column - first_column;
    if (out.size() + (first - next) + run.count * (text.size() + 1) > max_bytes) return false;
    for (; next < first; ++next) {
      if (next > 0) out += '\t';
    }
    for (std::uint64_t column = first; column < first + run.count; ++column) {
      if (column > 0) out += '\t';
      out += text;
    }
    next = first + run.count;
  }
  if (out.size() + (width - next) + 1 > max_bytes) return false;
  for (; next < width; ++next) {
    if (next > 0) out += '\t';
  }
  out += '\n';
  return true;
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
  return "#VALUE!";
}

std::optional<CellError> cell_error_from_code(std::string_view code) {
  if (code == "#GETTING_DATA") return CellError::GETTING_DATA;
  for (const CellError error : {CellError::DIV0, CellError::NA, CellError::NAME, CellError::NULL_, CellError::NUM,
                                CellError::REF, CellError::VALUE, CellError::GETTING_DATA}) {
    if (code == cell_error_code(error)) return error;
  }
  return std::nullopt;
}

std::string cell_text(const Cell& cell) { return std::visit(CellTextVisitor{}, cell); }

bool append_range_text(std::string& out, const SheetRange& range, std::size_t max_bytes) {
  if (range.empty) return true;
  const std::uint64_t width = range.width();
  const std::string empty_row(width - 1, '\t');
  std::uint64_t row = range.first_row;
  for (const RowRun& run : range.rows) {
    if (out.size() + (run.row - row) * width > max_bytes) return false;
    for (; row < run.row; ++row) (out += empty_row) += '\n';
    const std::size_t start = out.size();
    if (!append_row(out, run.cells, range.first_column, width, max_bytes)) return false;
    const std::size_t length = out.size() - start;
    // Repeated rows are laid out once and copied.
    if (out.size() + length * (std::uint64_t{run.count} - 1) > max_bytes) return false;
    out.reserve(out.size() + length * (run.count - 1));
    for (std::uint32_t copy = 1; copy < run.count; ++copy) out.append(out, start, length);
    row = std::uint64_t{run.row} + run.count;
  }
  return true;
}

core::Result<std::string> workbook_text(Workbook& workbook, std::size_t max_bytes) {
  std::string out;
  const auto& names = workbook.sheet_names();
  std::size_t sheets_read = 0;
  for (std::size_t index = 0; index < names.size(); ++index) {
    const auto range = workbook.sheet_range(index);
    if (!range.ok()) {
      // Only a sheet without cells is passed over: a sheet that can't be
      // read, or is too large to lay out, may hold text, and a copy
      // without it would look clean.
      if (range.error() == NOT_A_WORKSHEET) continue;
      return core::make_error("sheet " + names[index] + ": " + range.error());
    }
    ++sheets_read;
    out += "# ";
    out += names[index];
    out += '\n';
    if (!append_range_text(out, *range, max_bytes) || out.size() + 1 > max_bytes) {
      const std::string limit = max_bytes % (1 << 20) == 0 ? std::to_string(max_bytes >> 20) + " MiB"
                                                            : std::to_string(max_bytes) + " bytes";
      return core::make_error("the text of sheet " + names[index] + " would be larger than " + limit);
    }
    out += '\n';
  }
  // A file that is a workbook has a sheet: an empty copy would be called clean.
  if (sheets_read == 0) return core::make_error(std::string(NO_WORKSHEET));
  return out;
}

}  // namespace quillet
