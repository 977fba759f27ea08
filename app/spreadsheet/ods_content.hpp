// Reading the sheets out of an ODS content.xml.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/spreadsheet/workbook.hpp"

namespace quillet {

struct OdsSheet {
  std::string name;
  core::Result<SheetRange> range = SheetRange{};
};

// Every table of the spreadsheet body, in document order.
core::Result<std::vector<OdsSheet>> read_ods_content(std::string_view content_xml);

}  // namespace quillet
