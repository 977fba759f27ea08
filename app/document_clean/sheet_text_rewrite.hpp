// Cleaning the cell text of one spreadsheet XML part (the shared strings or
// a worksheet): the character data of every `t` element, whatever its
// prefix. Each run of text between references is cleaned on its own and
// written back escaped, also when nothing was found; references, CDATA and
// all other markup stay as they were.
#pragma once

#include <string>
#include <string_view>

#include "app/document_clean/text_cleaner.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// Fails with the XML reader's message.
core::Result<std::string> rewrite_sheet_text(std::string_view xml, TextCleaner& cleaner);

}  // namespace quillet
