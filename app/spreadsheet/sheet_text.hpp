// A workbook laid out as text for cleaning.
//
// For each sheet that can be read, in workbook order: "# " and its name on
// a line, then one line per row of the used range with the cells joined by
// tabs, then an empty line. Sheets whose range cannot be read are left out
// without a trace; a range refused for its size refuses the whole text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/spreadsheet/workbook.hpp"

namespace quillet {

// A few repeat counts or shared strings in a small file can stand for
// terabytes of text; past this the workbook is refused rather than laid out.
inline constexpr std::size_t MAX_WORKBOOK_TEXT_BYTES = std::size_t{512} << 20;

// What a workbook in which no worksheet can be found answers.
inline constexpr std::string_view NO_WORKSHEET = "couldn't find a worksheet in this file";

// Fails when the text would grow past `max_bytes`, when a sheet can't be
// read (sheets without cells, like charts, are passed over), and with
// NO_WORKSHEET when no sheet has cells.
core::Result<std::string> workbook_text(Workbook& workbook, std::size_t max_bytes = MAX_WORKBOOK_TEXT_BYTES);

// Appends the text of one sheet's range (rows only, no header); false,
// with `out` partly written, as soon as `out` would grow past `max_bytes`.
bool append_range_text(std::string& out, const SheetRange& range, std::size_t max_bytes = MAX_WORKBOOK_TEXT_BYTES);

// The text of one cell: numbers in the shortest form that reads back the
// same, never with an exponent ("3", "0.25"); dates as serial numbers;
// booleans "true"/"false"; errors by their code ("#DIV/0!").
std::string cell_text(const Cell& cell);

// "#DIV/0!", "#N/A", ...
std::string_view cell_error_code(CellError error);

// The error a code stands for, as workbooks store them: the codes above,
// and "#GETTING_DATA" for #DATA!.
std::optional<CellError> cell_error_from_code(std::string_view code);

}  // namespace quillet
