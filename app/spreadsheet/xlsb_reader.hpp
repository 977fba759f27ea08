// The XLSB reader: an Office Open XML package whose parts are BIFF12
// records instead of XML.
#pragma once

#include <memory>
#include <string>

#include "app/spreadsheet/workbook.hpp"

namespace quillet {

core::Result<std::unique_ptr<Workbook>> open_xlsb(std::string bytes);

}  // namespace quillet
