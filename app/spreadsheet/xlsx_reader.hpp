// The XLSX reader (and XLSM, the same package with macros): sheets from
// the workbook part, values from each worksheet part, dates by the cell's
// number format. Only reading; cleaning an XLSX rewrites it elsewhere.
#pragma once

#include <memory>
#include <string>

#include "app/spreadsheet/workbook.hpp"

namespace quillet {

core::Result<std::unique_ptr<Workbook>> open_xlsx(std::string bytes);

}  // namespace quillet
