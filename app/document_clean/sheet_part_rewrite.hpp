// Cleaning the parts of a workbook that hold cells: the shared strings, the
// worksheets and the workbook part itself.
//
// - Cell text: each shared or inline string is scanned whole, its rich-text
//   runs joined (phonetic runs apart), and the value replaced in the run
//   where it starts.
// - Cell values and formulas: a formula whose text (after sheet renames) or
//   cached result holds a secret, and a number that holds one (a card
//   number typed as a number), becomes an inline string of the cleaned
//   value; a formula left in place would compute the secret again.
// - Sheet headers and footers, data-validation messages, hyperlink texts.
// - In the workbook part: sheet names (see SheetRenames) and defined names,
//   which become a quoted text of their cleaned value when they hold one.
#pragma once

#include <string>
#include <string_view>

#include "app/document_clean/sheet_renames.hpp"
#include "app/document_clean/text_cleaner.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// Fails with the XML reader's message.
core::Result<std::string> rewrite_sheet_part(std::string_view xml, const SheetRenames& renames, TextCleaner& cleaner);

// The sheet names of a workbook part, in order; damaged XML is an error.
core::Result<std::vector<std::string>> read_sheet_names(std::string_view workbook_xml);

}  // namespace quillet
