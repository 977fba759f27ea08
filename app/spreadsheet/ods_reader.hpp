// The ODS reader: an OpenDocument spreadsheet's content.xml, read once.
//
// Repeated rows and columns stay runs (a row repeated a million times is
// one RowRun), so repeat counts cost neither memory nor time until the text
// is laid out. Covered cells count like any other; annotations are not
// cell content.
#pragma once

#include <memory>
#include <string>

#include "app/spreadsheet/workbook.hpp"

namespace quillet {

core::Result<std::unique_ptr<Workbook>> open_ods(std::string bytes);

}  // namespace quillet
