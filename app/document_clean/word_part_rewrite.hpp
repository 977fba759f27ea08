// Cleaning one WordprocessingML part: the body, a header or footer, the
// footnotes, endnotes, comments or the glossary.
//
// The text a reader sees is scanned as a whole: a paragraph's runs are
// joined (a value split by a formatting change is one value), paragraphs
// follow each other with a line break between them (a key whose lines are
// separate paragraphs is one finding), tabs and breaks inside runs count as
// white space. Deleted text of tracked changes and field instructions are
// scanned as texts of their own, and so is each text box, wherever its
// shape is anchored. Image descriptions, simple fields' instructions,
// hyperlink tips, content controls' names and entries, form fields' texts,
// style names and list labels are cleaned where they are written. Matches map back to the runs that hold them: a replacement goes
// into the run where the value starts, the rest of the value is cut from
// the runs after it, and every run keeps its formatting.
#pragma once

#include <string>
#include <string_view>

#include "app/document_clean/style_renames.hpp"
#include "app/document_clean/text_cleaner.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// `place` names where findings of the part's own text are counted ("body",
// "header"); references to renamed styles follow `renames`. Fails with the
// XML reader's message.
core::Result<std::string> rewrite_word_part(std::string_view xml, std::string_view place, TextCleaner& cleaner,
                                            const StyleRenames* renames = nullptr);

}  // namespace quillet
