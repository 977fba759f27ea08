/*
 * Turns encoded numbers and error bytes into cell values; an RK integer stays an integer unless it
 * is divided by 100, and an error code outside the list gives no value.
 */
#include "app/spreadsheet/biff_values.hpp"

#include <bit>

#include "app/spreadsheet/number_formats.hpp"

namespace quillet {

Cell rk_value(std::uint32_t rk) {
  const bool divided = (rk & 1) != 0;
  if ((rk & 2) != 0) {
    // Casting to signed before the shift keeps negative numbers negative, and the shift drops the
    // two flag bits: 0xC0E7 gives 12345, then 123.45.
    const std::int64_t whole = static_cast<std::int32_t>(rk) >> 2;
    if (!divided) return whole;
    return static_cast<double>(whole) / 100;
  }
  const double value = std::bit_cast<double>(std::uint64_t{rk & 0xFFFFFFFCu} << 32);
  return divided ? value / 100 : value;
}

std::optional<CellError> biff_error(std::uint8_t code) {
  switch (code) {
    case 0x00: return CellError::NULL_;
    case 0x07: return CellError::DIV0;
    case 0x0F: return CellError::VALUE;
    case 0x17: return CellError::REF;
    case 0x1D: return CellError::NAME;
    case 0x24: return CellError::NUM;
    case 0x2A: return CellError::NA;
    case 0x2B: return CellError::GETTING_DATA;
    default: return std::nullopt;
  }
}

Cell number_cell(double value, bool is_date, bool date_1904) {
  if (!is_date) return value;
  return DateTimeSerial{date_1904 ? value + DAYS_1904_TO_1900 : value};
}

}  // namespace quillet
