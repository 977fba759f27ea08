// The workbook-wide parts of an XLSX package: the sheet list, the shared
// strings and the cell formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/spreadsheet/number_formats.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

struct XlsxSheetEntry {
  std::string name;
  std::string relationship_id;
};

struct XlsxWorkbookPart {
  std::vector<XlsxSheetEntry> sheets;
  bool date_1904 = false;
};

struct XlsxStyles {
  NumberFormats formats;
  std::vector<std::uint32_t> cell_formats;  // number format of each cell XF

  bool is_duration(std::uint32_t style) const {
    return style < cell_formats.size() && formats.is_duration(cell_formats[style]);
  }
  bool is_date(std::uint32_t style) const {
    return style < cell_formats.size() && formats.is_date(cell_formats[style]);
  }
};

core::Result<XlsxWorkbookPart> read_xlsx_workbook(std::string_view xml);
// Each item's text: its runs joined, phonetic runs left out.
core::Result<std::vector<std::string>> read_xlsx_shared_strings(std::string_view xml);
core::Result<XlsxStyles> read_xlsx_styles(std::string_view xml);

// "B3" as zero-based row 2 and column 1.
bool parse_cell_reference(std::string_view reference, std::uint32_t& row, std::uint32_t& column);

}  // namespace quillet
