// The legacy XLS reader: BIFF8 workbooks (Excel 97 and later, stream
// "Workbook") and BIFF5 workbooks (Excel 5 and 95, stream "Book") inside an
// OLE2 compound file. BIFF5 strings are bytes of the workbook's code page.
// A file that is no compound file but opens with the record of an Excel
// 2.x-4.0 worksheet goes to the reader of those (biff_stream_reader.hpp).
//
// The workbook globals (sheets, shared strings, formats, the date system)
// are read when the workbook opens; a sheet's cells when its range is asked
// for. Dates are recognised by the number format of the cell's XF record.
// Damaged input gives an error: every length, index and sector chain is
// checked.
#pragma once

#include <memory>
#include <string>

#include "app/spreadsheet/workbook.hpp"

namespace quillet {

core::Result<std::unique_ptr<Workbook>> open_xls(std::string bytes);

}  // namespace quillet
