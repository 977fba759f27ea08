// Cleaning the body text of a word-processing document part
// ("word/document.xml").
//
// Only the text elements of runs that sit in body paragraphs, in hyperlinks
// (nested to any depth) and in table cells (tables nested to any depth) are
// cleaned, each text element on its own. Text inside tracked changes,
// content controls, fields, text boxes and shapes is not on that path and
// stays as it was. An element without findings keeps its bytes; one with
// findings gets the cleaned text, escaped.
#pragma once

#include <string>
#include <string_view>

#include "app/document_clean/text_cleaner.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// Fails with the XML reader's message.
core::Result<std::string> rewrite_document_text(std::string_view xml, TextCleaner& cleaner);

}  // namespace quillet
