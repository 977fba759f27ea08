/*
 * Turns a rule set into the pieces of an XML part that get cleaned. rewrite_xml_text builds a
 * handler for one part and passes it to rewrite_part with the cleaner; on_start then chooses what
 * to capture as an element opens, and on_piece may rename a formula's text.
 */
#include "app/document_clean/xml_text_rewrite.hpp"

#include <algorithm>

#include "app/document_clean/part_text_handler.hpp"

namespace quillet {
namespace {

class XmlTextHandler final : public PartTextHandler {
 public:
  XmlTextHandler(std::string_view xml, const XmlTextRules& rules) : PartTextHandler(xml), rules_(rules) {}

 private:
  void on_start(const Element& element, const XmlAttributes& attributes, std::string_view raw) override {
    for (const TextAttribute& text : rules_.attributes) {
      if (text.element == "*" || text.element == element.local) {
        capture_attribute(raw, attributes, text.attribute,
                          text.place.empty() ? rules_.place : std::string(text.place));
      }
    }
    if (!rules_.element_text) return;
    if (rules_.elements.empty() ||
        std::find(rules_.elements.begin(), rules_.elements.end(), element.local) != rules_.elements.end()) {
      capture_text(TextPieces::ALONE, rules_.place, raw);
    }
  }

  bool on_piece(const Element& element, TextPiece& piece) override {
    // A rule set without a formula function tests false here, so the text passes through as it is.
    // `changed` is set only when the function returned something different.
    if (element.local != "f" || !rules_.formula) return true;
    std::string renamed = rules_.formula(piece.text);
    if (renamed != piece.text) {
      piece.text = std::move(renamed);
      piece.changed = true;
    }
    return true;
  }

  // Held by reference: the rules must outlive the handler.
  const XmlTextRules& rules_;
};

}  // namespace

XmlTextRules text_rules(std::string place, std::vector<std::string_view> elements) {
  XmlTextRules rules;
  rules.place = std::move(place);
  rules.elements = std::move(elements);
  return rules;
}

XmlTextRules attribute_rules(std::string place, std::vector<TextAttribute> attributes) {
  XmlTextRules rules;
  rules.place = std::move(place);
  rules.attributes = std::move(attributes);
  // Needed because an empty `elements` list would otherwise select every element's text.
  rules.element_text = false;
  return rules;
}

core::Result<std::string> rewrite_xml_text(std::string_view xml, const XmlTextRules& rules, TextCleaner& cleaner) {
  XmlTextHandler handler(xml, rules);
  return rewrite_part(xml, handler, cleaner);
}

}  // namespace quillet
