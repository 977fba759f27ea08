/*
 * Picks a rewrite by part name and hands it back as a callable that runs later on the part's
 * bytes. The first name test that matches wins, and an empty callable means the part is none of
 * these. The callables hold the cleaner by reference, so it must outlive them.
 */
#include "app/document_clean/package_text_parts.hpp"

#include "app/document_clean/blank_thumbnail.hpp"
#include "app/document_clean/data_mashup.hpp"
#include "app/document_clean/xml_text_rewrite.hpp"

namespace quillet {
namespace {

EntryRewrite with_rules(XmlTextRules rules, TextCleaner& cleaner) {
  return [rules = std::move(rules), &cleaner](std::string_view xml) { return rewrite_xml_text(xml, rules, cleaner); };
}

// The item prefix also matches customXml/itemProps1.xml, so those names have to be excluded
// explicitly.
bool is_custom_xml_item(std::string_view name) {
  return name.starts_with("customXml/item") && name.ends_with(".xml") && !name.starts_with("customXml/itemProps");
}

}  // namespace

EntryRewrite shared_part_rewrite(std::string_view name, TextCleaner& cleaner) {
  if (name == "docProps/core.xml" || name == "docProps/app.xml" || name == "docProps/custom.xml") {
    return with_rules(text_rules("document properties"), cleaner);
  }
  if (is_custom_xml_item(name)) {
    // An item may be a workbook's queries, whose formulas are in a stream
    // of their own.
    return [&cleaner, name = std::string(name)](std::string_view xml) -> core::Result<std::string> {
      // An empty result falls through to the plain custom XML rewrite; a failure stops here and
      // gets the part's name in front.
      if (auto queries = clean_data_mashup(xml, cleaner)) {
        if (!queries->ok()) return core::make_error(name + ": " + queries->error());
        return std::move(*queries);
      }
      return rewrite_xml_text(xml, text_rules("custom XML"), cleaner);
    };
  }
  if (is_thumbnail(name)) {
    return [blank = blank_thumbnail(name)](std::string_view) -> core::Result<std::string> { return std::string(blank); };
  }
  if (name.ends_with(".rels")) {
    return with_rules(attribute_rules("link", {{"Relationship", "Target"}}), cleaner);
  }
  return {};
}

}  // namespace quillet
