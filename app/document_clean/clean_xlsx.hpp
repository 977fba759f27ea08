// The cleaned copy of an XLSX or XLSM workbook, in the same format.
//
// The package is copied entry by entry; only the cell text of the shared
// strings and of the worksheets is rewritten. Values, formulas, styles,
// charts, pictures and a macro project keep their bytes. A shared string is
// cleaned once where it is stored, however many cells show it.
#pragma once

#include <filesystem>
#include <span>

#include "app/document_clean/cleaned_document.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// Failures start "couldn't read spreadsheet: ", "couldn't open spreadsheet: ",
// "couldn't parse spreadsheet XML: " or "couldn't rebuild spreadsheet: ".
core::Result<CleanedDocument> clean_xlsx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                     core::RedactionMode mode,
                                     std::span<const core::CustomPattern> custom_patterns);

}  // namespace quillet
