/*
 * Finds the style ids in a styles part that hold a value and gives each a new id made of ASCII
 * letters and digits only. The pairs gather in one map that grows with each part added, and
 * renamed looks ids up in it, so the styles have to be added before references to them are
 * rewritten.
 */
#include "app/document_clean/style_renames.hpp"

#include <set>
#include <vector>

#include "app/package/xml_reader.hpp"
#include "app/text/ascii.hpp"

namespace quillet {

core::Result<std::monostate> StyleRenames::add_styles(std::string_view styles_xml, TextCleaner& cleaner) {
  auto ids = xml_attribute_values(styles_xml, "style", "styleId");
  if (!ids.ok()) return core::make_error(ids.error());
  // Ids in use in this part and new ids from earlier calls are both off limits, or two styles
  // could end up under one id.
  std::set<std::string, std::less<>> taken(ids->begin(), ids->end());
  for (const auto& [old_id, new_id] : renamed_) taken.insert(new_id);
  for (const std::string& id : *ids) {
    // An id renamed by an earlier call keeps that new id and isn't counted again.
    if (renamed_.contains(id) || cleaner.scan(id).empty()) continue;
    std::string base;
    for (const char c : cleaner.clean(id, "style name")) {
      const char lower = ascii_lower(c);
      if ((lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9')) base += c;
    }
    if (base.empty()) base = "Style";
    std::string fresh = base;
    // With "Style" and "Style2" both taken, the next one becomes "Style3".
    for (int number = 2; taken.contains(fresh); ++number) fresh = base + std::to_string(number);
    taken.insert(fresh);
    renamed_.emplace(id, std::move(fresh));
  }
  return std::monostate{};
}

const std::string* StyleRenames::renamed(std::string_view id) const {
  const auto found = renamed_.find(id);
  return found == renamed_.end() ? nullptr : &found->second;
}

bool names_style(std::string_view local) {
  return local == "pStyle" || local == "rStyle" || local == "tblStyle" || local == "basedOn" || local == "next" ||
         local == "link" || local == "numStyleLink" || local == "styleLink";
}

}  // namespace quillet
