// Parts of a package that hold the user's text outside the XML the
// rewriters read: the chunks of other formats Word reads into the body
// (HTML, plain text, RTF, referenced by w:altChunk) and legacy VML drawings
// (the labels of form controls and the text of old text boxes, in markup
// that is often not well-formed XML).
//
// A chunk is cleaned as text, whole; a VML drawing in the text between its
// tags only, so that no shape id or style is touched. Bytes that are not
// UTF-8 (a chunk in a legacy code page) are read as unknown characters,
// each in its place, so the ASCII values among them are still found.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/document_clean/text_cleaner.hpp"
#include "app/package/package_rewrite.hpp"

namespace quillet {

enum class LooseText { None, Chunk, Drawing };

// What kind of loose text a package entry holds, by its name.
LooseText loose_text_kind(std::string_view name);

// The texts of a loose part, each as it is scanned.
std::vector<std::string> loose_texts(std::string_view bytes, LooseText kind);

// The rewrite of a loose part's entry, or nothing when the entry is not one.
EntryRewrite loose_text_rewrite(std::string_view name, TextCleaner& cleaner);

}  // namespace quillet
