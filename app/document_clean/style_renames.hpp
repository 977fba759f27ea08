// Style ids that hold a value, and the ids they get in the copy.
//
// A style's id is made from its name by some programs ("ann@example.com"
// stays "ann@example.com"), and every paragraph, run, table, list and
// style that uses the style names it by that id. An id that holds a value
// is cleaned like any text, then kept to letters and digits, unique; every
// reference to it follows, so the document keeps its formatting.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "app/document_clean/text_cleaner.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

class StyleRenames {
 public:
  StyleRenames() = default;
  // Reads the style ids of a styles part and cleans those that hold a value.
  // Fails with the XML reader's message.
  core::Result<std::monostate> add_styles(std::string_view styles_xml, TextCleaner& cleaner);

  // The new id of a style, or nothing when it keeps its id.
  const std::string* renamed(std::string_view id) const;

 private:
  std::map<std::string, std::string, std::less<>> renamed_;
};

// Whether an element of a word-processing part names a style by its id in
// its val attribute (w:pStyle, w:rStyle, w:basedOn, ...).
bool names_style(std::string_view local);

}  // namespace quillet
