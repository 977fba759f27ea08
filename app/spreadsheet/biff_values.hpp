// Cell values as the binary formats (BIFF8 in XLS, BIFF12 in XLSB) encode them.
#pragma once

#include <cstdint>
#include <optional>

#include "app/spreadsheet/workbook.hpp"

namespace quillet {

// An RK number: 30 bits of either a signed integer or the high bits of a
// double, optionally divided by 100.
Cell rk_value(std::uint32_t rk);

// The error code byte: 0x07 is #DIV/0!, 0x2A #N/A, ...
std::optional<CellError> biff_error(std::uint8_t code);

// A number shown with a date format becomes a date serial (moved to the
// 1900 system when the workbook counts from 1904).
Cell number_cell(double value, bool is_date, bool date_1904);

}  // namespace quillet
