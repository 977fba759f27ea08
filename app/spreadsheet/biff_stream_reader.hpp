// Worksheets of Excel 2.x, 3.0 and 4.0 (BIFF2, BIFF3, BIFF4): one sheet
// as a bare stream of BIFF records, with no compound file around it.
//
// Cells come out as the XLS reader gives them: labels and formula text in
// bytes of the worksheet's code page (CODEPAGE record, 1252 without one),
// numbers (dates recognised by their number format), booleans and error
// codes. The whole file is read when it opens, so damage fails the open: a
// record running past the end of the file, a cell record too short for its
// type, a stream without its end record. Charts, workspaces, and Excel 4.0
// workbooks that bind several sheets into one file, are refused.
#pragma once

#include <memory>
#include <string_view>

#include "app/spreadsheet/workbook.hpp"

namespace quillet {

// Whether `bytes` begins with the BOF record of a BIFF2, BIFF3 or BIFF4
// file: its record id, a plausible length and a known document type.
bool is_biff_stream(std::string_view bytes);

core::Result<std::unique_ptr<Workbook>> open_biff_stream(std::string_view bytes);

}  // namespace quillet
