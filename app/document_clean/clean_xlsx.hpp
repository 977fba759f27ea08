// The cleaned copy of an XLSX or XLSM workbook, in the same format.
//
// The package is copied entry by entry; every part that holds the user's
// text is rewritten: shared and inline strings, formulas, sheet and style
// names, comments, headers and footers, charts, data connections and
// queries, properties, and the documents embedded in it. A shared string is
// cleaned once where it is stored, however many cells show it. Numbers,
// styles and pictures keep their bytes; parts nothing can read are left out
// of the copy and counted.
#pragma once

#include <filesystem>
#include <span>

#include "app/cleaned/cleaned_document.hpp"
#include "app/io/byte_sink.hpp"
#include "quillet/core/result.hpp"
#include "quillet/core/types.hpp"

namespace quillet {

// Failures start "couldn't read spreadsheet: ", "couldn't open spreadsheet: ",
// "couldn't parse spreadsheet XML: " or "couldn't rebuild spreadsheet: ".
core::Result<CleanedDocument> clean_xlsx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                     core::RedactionMode mode,
                                     std::span<const core::CustomPattern> custom_patterns);
// The same, with the copy written to `out` as it is built (its `bytes` stay
// empty); on failure `out` holds part of a package.
core::Result<CleanedDocument> clean_xlsx(const std::filesystem::path& path, core::Sensitivity sensitivity,
                                     core::RedactionMode mode,
                                     std::span<const core::CustomPattern> custom_patterns, ByteSink& out);

}  // namespace quillet
