// Cleaning the user text of an XML part that has no paragraphs to join:
// document properties, custom XML data, relationships, comments, charts,
// pivot caches, tables. Each element's character data and each chosen
// attribute value is scanned on its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/document_clean/text_cleaner.hpp"
#include "quillet/core/result.hpp"

namespace quillet {

// An attribute whose value is user text: (element, attribute) local names,
// "*" as the element standing for any element; counted under `place` when
// it has one, else under the rules' place.
struct TextAttribute {
  std::string_view element;
  std::string_view attribute;
  std::string_view place = {};
};

struct XmlTextRules {
  std::string place;  // where findings are counted
  // Local names of the elements whose character data is user text; empty:
  // every element's.
  std::vector<std::string_view> elements;
  bool element_text = true;  // false: attributes only
  std::vector<TextAttribute> attributes;
  // Applied to the text of every element named "f" (a formula or a chart's
  // reference) before it is scanned: renamed sheets.
  std::function<std::string(std::string_view)> formula;
};

// Rules for `place`: every element's text, or only that of `elements`.
XmlTextRules text_rules(std::string place, std::vector<std::string_view> elements = {});
// Rules for `place` that clean only the values of `attributes`.
XmlTextRules attribute_rules(std::string place, std::vector<TextAttribute> attributes);

// Fails with the XML reader's message.
core::Result<std::string> rewrite_xml_text(std::string_view xml, const XmlTextRules& rules, TextCleaner& cleaner);

}  // namespace quillet
